// Whether a running process is a wheel service: a program file named vorlix_run.exe with the hook
// library beside it. Names of kernel objects can be taken by any program, and a process id can be
// recorded by any program that loads the library; the program a process runs is what tells a
// service apart. The configuration program asks it of the process its library records, and a
// service of the process that its bitness's lock names.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

#include "hook_exports.h"

namespace vorlix::hook {

// The access a handle needs for RunsServiceProgram and ProcessStartTime.
inline constexpr DWORD kServiceProbeAccess = PROCESS_QUERY_LIMITED_INFORMATION | SYNCHRONIZE;

// The full path of the program `process` runs; empty when the system does not tell.
inline std::wstring ProcessProgramPath(HANDLE process) {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    DWORD length = static_cast<DWORD>(path.size());
    if (::QueryFullProcessImageNameW(process, 0, path.data(), &length)) {
      path.resize(length);
      return path;
    }
    if (::GetLastError() != ERROR_INSUFFICIENT_BUFFER || path.size() >= 32768) return {};
    path.resize(path.size() * 2);
  }
}

// True while `process` runs vorlix_run.exe from a folder that holds vorlix_hook.dll as a file.
inline bool RunsServiceProgram(HANDLE process) {
  if (process == nullptr || ::WaitForSingleObject(process, 0) != WAIT_TIMEOUT) return false;
  const std::wstring program = ProcessProgramPath(process);
  const std::wstring::size_type slash = program.find_last_of(L"\\/");
  if (slash == std::wstring::npos) return false;
  if (::lstrcmpiW(program.c_str() + slash + 1, exports::kServiceFileName) != 0) return false;
  const std::wstring library = program.substr(0, slash + 1) + exports::kLibraryFileName;
  const DWORD attributes = ::GetFileAttributesW(library.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// FILETIME ticks of the process's start; 0 when the system does not tell. With the id, it names
// one process for good: an id is given again once its process has ended.
inline std::uint64_t ProcessStartTime(HANDLE process) {
  FILETIME created{}, exited{}, kernel{}, user{};
  if (!::GetProcessTimes(process, &created, &exited, &kernel, &user)) return 0;
  return (std::uint64_t{created.dwHighDateTime} << 32) | created.dwLowDateTime;
}

}  // namespace vorlix::hook
