// What the configuration program's tests look at to tell, from outside the controller, whether the
// real wheel service runs: its processes, its quit event, and the process id its hook recorded.
#pragma once

#include <windows.h>
#include <tlhelp32.h>

#include <vector>

#include "hook_library.h"
#include "unique_handle.h"

namespace wheel_service_probe {

inline constexpr const wchar_t* kServiceImage = L"vorlix_run.exe";
using vorlix::hook::exports::kQuitEventName;

inline std::vector<DWORD> ServiceProcesses() {
  std::vector<DWORD> ids;
  const vorlix::win::UniqueKernelHandle snapshot(::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
  PROCESSENTRY32W entry{};
  entry.dwSize = sizeof(entry);
  for (BOOL more = ::Process32FirstW(snapshot.get(), &entry); more; more = ::Process32NextW(snapshot.get(), &entry)) {
    if (::lstrcmpiW(entry.szExeFile, kServiceImage) == 0) ids.push_back(entry.th32ProcessID);
  }
  return ids;
}

inline bool QuitEventExists() {
  return static_cast<bool>(vorlix::win::UniqueEvent(::OpenEventW(SYNCHRONIZE, FALSE, kQuitEventName)));
}

// The service's own record of its process, which it writes once its hook is installed; 0 before.
inline DWORD HookedServiceProcess() {
  namespace exports = vorlix::hook::exports;
  const vorlix::win::UniqueModule library(::LoadLibraryW(exports::kLibraryFileName));
  const auto getProcessId =
      vorlix::hook::ExportAddress<exports::GetProcessIdFn>(library.get(), exports::kGetProcessIdName);
  return getProcessId != nullptr ? getProcessId() : 0;
}

}  // namespace wheel_service_probe
