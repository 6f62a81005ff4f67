// Starting helper programs from a Windows-tier test and collecting their exit codes: the tests of
// the shared hook state and of the wheel service need real second and third processes.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <utility>

#include "kernel_objects.h"
#include "unique_handle.h"

namespace vorlix::testing {

// A helper program a test started. One still running when its owner goes is ended and waited for,
// so that however a test ends (an assertion half-way included), its helpers end with it.
struct ChildProcess {
  ChildProcess() = default;
  ChildProcess(ChildProcess&&) = default;
  ChildProcess& operator=(ChildProcess&& other) noexcept {
    End();
    process = std::move(other.process);
    id = other.id;
    threadId = other.threadId;
    return *this;
  }
  ~ChildProcess() { End(); }

  win::UniqueProcess process;
  DWORD id = 0;
  DWORD threadId = 0;  // its first thread, the one a program takes its messages on

 private:
  void End() noexcept {
    if (process && WaitForSingleObject(process.get(), 0) == WAIT_TIMEOUT) {
      TerminateProcess(process.get(), 1);
      WaitForSingleObject(process.get(), 10000);
    }
  }
};

// program: full path; arguments: the command tail. An empty process handle when it cannot start.
inline ChildProcess StartChild(const std::wstring& program, const std::wstring& arguments) {
  std::wstring commandLine = L"\"" + program + L"\"";
  if (!arguments.empty()) commandLine += L" " + arguments;
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION info{};
  ChildProcess child;
  if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                      &info)) {
    return child;
  }
  CloseHandle(info.hThread);
  child.process.reset(info.hProcess);
  child.id = info.dwProcessId;
  child.threadId = info.dwThreadId;
  return child;
}

// The exit code once the process has ended, or nothing when it still runs after the time-out.
inline std::optional<DWORD> WaitForExit(HANDLE process, DWORD timeoutMs) {
  if (WaitForSingleObject(process, timeoutMs) != WAIT_OBJECT_0) return std::nullopt;
  DWORD code = 0;
  if (!GetExitCodeProcess(process, &code)) return std::nullopt;
  return code;
}

// Generous: a Wine program can take a few seconds to start on a loaded machine.
inline constexpr DWORD kChildTimeoutMs = 30000;

// Runs a program to its end; nothing when it cannot start or does not end in time (it is then
// ended, so a hanging child never outlives the test).
inline std::optional<DWORD> RunChild(const std::wstring& program, const std::wstring& arguments) {
  ChildProcess child = StartChild(program, arguments);
  if (!child.process) return std::nullopt;
  std::optional<DWORD> code = WaitForExit(child.process.get(), kChildTimeoutMs);
  if (!code) TerminateProcess(child.process.get(), 1);
  return code;
}

// Polls `condition` until it holds or the child time-out has passed.
template <typename Condition>
bool Eventually(Condition condition) {
  constexpr DWORD kPollIntervalMs = 50;
  const ULONGLONG deadline = GetTickCount64() + kChildTimeoutMs;
  while (!condition()) {
    if (GetTickCount64() >= deadline) return false;
    Sleep(kPollIntervalMs);
  }
  return true;
}

}  // namespace vorlix::testing
