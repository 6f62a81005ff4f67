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
namespace process_start_detail {

inline StartedProcess Create(const std::wstring& program, std::wstring& commandLine, STARTUPINFOW& startup,
                             BOOL inheritHandles) {
  PROCESS_INFORMATION started{};
  // CreateProcessW may write into the command line: it gets our own copy.
  if (!::CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, inheritHandles, 0, nullptr, nullptr,
                        &startup, &started)) {
    return {UniqueProcess(), 0, ::GetLastError()};
  }
  ::CloseHandle(started.hThread);
  return {UniqueProcess(started.hProcess), started.dwProcessId, ERROR_SUCCESS};
}

}  // namespace process_start_detail

inline StartedProcess StartProcess(const std::wstring& program, std::wstring commandLine,
                                   std::optional<WORD> showWindow = std::nullopt) {
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  if (showWindow) {
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = *showWindow;
  }
  return process_start_detail::Create(program, commandLine, startup, FALSE);
}

// Two objects of ours that a program we start waits on, handed to it as its standard input and
// output: the one place a new process finds handles that nobody but its starter could have put
// there. It gets them with wait access only, so it can watch them but never signal them. The
// caller's process holds no other inheritable handle (our programs create none), so these are the
// only ones the new process inherits.
struct WatchedObjects {
  HANDLE input;
  HANDLE output;
};

inline StartedProcess StartProcessWatching(const std::wstring& program, std::wstring commandLine,
                                           const WatchedObjects& objects) {
  const auto inheritable = [](HANDLE object) {
    HANDLE copy = nullptr;
    if (!::DuplicateHandle(::GetCurrentProcess(), object, ::GetCurrentProcess(), &copy, SYNCHRONIZE, TRUE, 0)) {
      return UniqueKernelHandle();
    }
    return UniqueKernelHandle(copy);
  };
  const UniqueKernelHandle input = inheritable(objects.input);
  const UniqueKernelHandle output = inheritable(objects.output);
  if (!input || !output) return {UniqueProcess(), 0, ::GetLastError()};
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = input.get();
  startup.hStdOutput = output.get();
  return process_start_detail::Create(program, commandLine, startup, TRUE);
}

}  // namespace vorlix::win
