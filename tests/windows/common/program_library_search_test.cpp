// Each windowed program limits its library search before it loads anything: with the program
// running from a folder that also holds a library, a bare-name load of that library made inside
// the program (by a thread this test starts there) finds nothing.
#include <gtest/gtest.h>

#include <windows.h>
#include <psapi.h>

#include <string>

#include "module_file_name.h"
#include "unique_handle.h"

namespace {

using vorlix::win::UniqueKernelHandle;

constexpr const wchar_t* kProbe = L"library_search_probe.dll";
constexpr DWORD kStartMs = 20000;
constexpr DWORD kLoadMs = 20000;

std::wstring ProgramFolder() {
  std::wstring path = vorlix::win::ModuleFileName();
  return path.substr(0, path.find_last_of(L'\\') + 1);
}

bool HasModule(HANDLE process, const wchar_t* name) {
  HMODULE modules[512];
  DWORD bytes = 0;
  if (!::EnumProcessModules(process, modules, sizeof modules, &bytes)) return false;
  for (DWORD i = 0; i < bytes / sizeof(HMODULE); ++i) {
    wchar_t base[MAX_PATH];
    if (::GetModuleBaseNameW(process, modules[i], base, MAX_PATH) && ::lstrcmpiW(base, name) == 0) return true;
  }
  return false;
}

// Runs LoadLibraryW(name) on a new thread inside the process. kernel32 lies at the same address in
// every process of a session, so this process's LoadLibraryW is the target's too.
bool LoadInside(HANDLE process, const wchar_t* name) {
  const SIZE_T bytes = (::lstrlenW(name) + 1) * sizeof(wchar_t);
  void* remote = ::VirtualAllocEx(process, nullptr, bytes, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
  if (!remote || !::WriteProcessMemory(process, remote, name, bytes, nullptr)) return false;
  const auto loadLibrary = reinterpret_cast<LPTHREAD_START_ROUTINE>(
      reinterpret_cast<void (*)()>(::GetProcAddress(::GetModuleHandleW(L"kernel32.dll"), "LoadLibraryW")));
  const UniqueKernelHandle thread(::CreateRemoteThread(process, nullptr, 0, loadLibrary, remote, 0, nullptr));
  return thread && ::WaitForSingleObject(thread.get(), kLoadMs) == WAIT_OBJECT_0;
}

// The program's window shows only after its entry point has restricted the search. WaitForInputIdle
// is no such mark under Wine: it can return before the program has run a line of its own.
bool WaitForVisibleWindowOf(DWORD processId, DWORD timeoutMs) {
  struct Search {
    DWORD processId;
    bool found;
  } search{processId, false};
  const ULONGLONG deadline = ::GetTickCount64() + timeoutMs;
  do {
    ::EnumWindows(
        [](HWND window, LPARAM context) -> BOOL {
          auto* s = reinterpret_cast<Search*>(context);
          DWORD owner = 0;
          ::GetWindowThreadProcessId(window, &owner);
          if (owner == s->processId && ::IsWindowVisible(window)) s->found = true;
          return !s->found;
        },
        reinterpret_cast<LPARAM>(&search));
    if (search.found) return true;
    ::Sleep(50);
  } while (::GetTickCount64() < deadline);
  return false;
}

class ProgramLibrarySearchTest : public testing::TestWithParam<const wchar_t*> {};

TEST_P(ProgramLibrarySearchTest, ALibraryBesideTheRunningProgramIsNotFoundByName) {
  const std::wstring program = ProgramFolder() + GetParam();
  std::wstring command = L"\"" + program + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION started{};
  ASSERT_TRUE(::CreateProcessW(program.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                               ProgramFolder().c_str(), &startup, &started));
  const UniqueKernelHandle process(started.hProcess);
  const UniqueKernelHandle mainThread(started.hThread);
  const bool shown = WaitForVisibleWindowOf(started.dwProcessId, kStartMs);
  EXPECT_TRUE(shown) << "the program showed no window";
  if (shown) {
    EXPECT_TRUE(LoadInside(process.get(), kProbe));
    EXPECT_FALSE(HasModule(process.get(), kProbe)) << "the program searched its own folder";
    EXPECT_TRUE(LoadInside(process.get(), (ProgramFolder() + kProbe).c_str()));
    EXPECT_TRUE(HasModule(process.get(), kProbe)) << "the probe itself must load by full path";
  }

  ::TerminateProcess(process.get(), 0);
  ::WaitForSingleObject(process.get(), kStartMs);
}

INSTANTIATE_TEST_SUITE_P(WindowedPrograms, ProgramLibrarySearchTest,
                         testing::Values(L"vorlix_cfg.exe", L"PKRverChk.exe"),
                         [](const testing::TestParamInfo<const wchar_t*>& info) {
                           return info.param[0] == L'v' ? std::string("vorlix_cfg") : std::string("PKRverChk");
                         });

}  // namespace
