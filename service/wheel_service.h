// "vorlix_run.exe": owns the system-wide mouse hook until the quit event is signalled.
#pragma once

#include <windows.h>

#include "exit_codes.h"

namespace vorlix::service {

// parentProcess: null for the service the user starts; for a companion, the service whose end
// ends it too.
ExitCode RunWheelService(HANDLE parentProcess = nullptr);
// "vorlix_run.exe /companion <pid>": the wheel service of the other bitness, tied to its parent.
ExitCode RunCompanionService(unsigned long parentProcessId);

}  // namespace vorlix::service
