// The quit event of one wheel service that the user started, named for its process id. The quit
// event that every such service creates is shared by all of them, a 32-bit service from another
// folder among them; "/release" must stop its own folder's service only, so it signals this one.
#pragma once

#include <windows.h>

#include <string>

#include "hook_library.h"
#include "kernel_objects.h"

namespace vorlix::service {

inline std::wstring OwnQuitEventName(DWORD serviceProcessId) { return hook::ServiceQuitEventName(serviceProcessId); }

// This process's own quit event, not signalled. Created before the service installs its hook, so
// it exists whenever the hook library names the service.
win::UniqueEvent CreateOwnQuitEvent();

}  // namespace vorlix::service
