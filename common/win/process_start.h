// Starting a program: the configuration program starts the wheel service, the service its
// companions, the file check the package program or the editor. Each waits for it, or lets it go,
// through the process owner it gets back.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

#include "kernel_objects.h"

namespace vorlix::win {

struct StartedProcess {
  UniqueProcess process;  // empty when the program could not be started
  DWORD id = 0;
  DWORD error = ERROR_SUCCESS;  // the system's reason when it could not
};

// Starts `program` (a full path, so that no search finds another file of its name) with
// `commandLine`, which begins with the program's own name as the C run time reads it back; the
// new process inherits no handle. `showWindow`: how its first window shows, when the program
// should not decide that itself.
inline StartedProcess StartProcess(const std::wstring& program, std::wstring commandLine,
                                   std::optional<WORD> showWindow = std::nullopt) {
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  if (showWindow) {
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = *showWindow;
  }
  PROCESS_INFORMATION started{};
  // CreateProcessW may write into the command line: it gets our own copy.
  if (!::CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &started)) {
    return {UniqueProcess(), 0, ::GetLastError()};
  }
  ::CloseHandle(started.hThread);
  return {UniqueProcess(started.hProcess), started.dwProcessId, ERROR_SUCCESS};
}

}  // namespace vorlix::win
