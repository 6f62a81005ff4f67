// Stands in for a companion that is slow to come up (a virus scanner looking at the new file, for
// instance): started as x86\vorlix_run.exe, it waits until the test lets it go (event
// vorlix_test_companion_go) or its parent ends, then runs the companion stand-in in later\ with
// the command tail it was given, and ends with that one's exit code.
#include <windows.h>

#include <cwchar>
#include <optional>
#include <string>

#include "../hook/child_process.h"
#include "module_file_name.h"
#include "kernel_objects.h"
#include "unique_handle.h"

namespace {

using vorlix::win::UniqueEvent;
using vorlix::win::UniqueProcess;

constexpr DWORD kExitCannotRun = 99;

DWORD ParentId(const wchar_t* tail) {
  const wchar_t* digits = std::wcschr(tail, L' ');
  return digits != nullptr ? std::wcstoul(digits, nullptr, 10) : 0;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR tail, int) {
  const UniqueEvent go(OpenEventW(SYNCHRONIZE, FALSE, L"vorlix_test_companion_go"));
  const UniqueProcess parent(OpenProcess(SYNCHRONIZE, FALSE, ParentId(tail)));
  const HANDLE ends[] = {go.get(), parent.get()};
  if (go && parent) WaitForMultipleObjects(2, ends, FALSE, INFINITE);

  std::wstring program = vorlix::win::ModuleFileName();
  program = program.substr(0, program.find_last_of(L'\\') + 1) + L"later\\vorlix_run.exe";
  const vorlix::testing::ChildProcess companion = vorlix::testing::StartChild(program, tail);
  if (!companion.process) return kExitCannotRun;
  const std::optional<DWORD> code = vorlix::testing::WaitForExit(companion.process.get(), INFINITE);
  return static_cast<int>(code.value_or(kExitCannotRun));
}
