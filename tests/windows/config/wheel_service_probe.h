// What the configuration program's tests look at to tell, from outside the controller, whether the
// wheel service of one installation folder runs: the process id that its hook recorded in that
// folder's library, the quit event, and its companion's event. Never the processes that carry the
// service's name: another test's service, or any program of that name, is not this folder's.
#pragma once

#include <windows.h>

#include <string>

#include "hook_library.h"
#include "kernel_objects.h"
#include "system_function.h"
#include "unique_handle.h"

namespace wheel_service_probe {

using vorlix::hook::exports::kQuitEventName;

inline bool QuitEventExists() {
  return static_cast<bool>(vorlix::win::UniqueEvent(::OpenEventW(SYNCHRONIZE, FALSE, kQuitEventName)));
}

// The process id that the service installed from `folder` recorded once its hook was in; 0 before
// that and once it has ended. The library is loaded by its full path: a library of that name
// which Wine put into this process for another folder's hook is another module, with a shared
// section of its own, and a load by bare name would return that one.
inline DWORD HookedServiceProcess(const std::wstring& folder) {
  namespace exports = vorlix::hook::exports;
  const vorlix::win::UniqueModule library(
      ::LoadLibraryW((folder + L"\\" + exports::kLibraryFileName).c_str()));
  const auto getProcessId =
      vorlix::win::ExportedFunction<exports::GetProcessIdFn>(library.get(), exports::kGetProcessIdName);
  return getProcessId != nullptr ? getProcessId() : 0;
}

// Whether the service with this process id has its companion up: the companion's own event.
inline bool CompanionRuns(DWORD serviceProcessId) {
  const std::wstring name = vorlix::hook::CompanionQuitEventName(serviceProcessId);
  return static_cast<bool>(vorlix::win::UniqueEvent(::OpenEventW(SYNCHRONIZE, FALSE, name.c_str())));
}

}  // namespace wheel_service_probe
