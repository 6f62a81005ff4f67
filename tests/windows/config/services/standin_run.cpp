// Stands in for vorlix_run.exe where a test needs to see only that the service was started: it
// appends its command line to started.txt beside itself and ends. Built twice more for the restore
// run: one whose "/restore" fails as a failed write does, one whose "/restore" does not end until
// the test sets the release event (or a minute has passed). Started with "serve" by a test, it is
// the running service instead: it installs the hook through the library beside it and waits for the
// quit event (a minute at most), recording nothing.
#include <windows.h>

#include <cwchar>

#include <optional>
#include <string>

#include "hook_library.h"
#include "module_file_name.h"
#include "standin_restore.h"

namespace {

int RestoreOutcome() {
#if defined(STANDIN_RESTORE_FAILS)
  return standin_restore::kFailedExitCode;
#elif defined(STANDIN_RESTORE_HANGS)
  const HANDLE release = ::OpenEventW(SYNCHRONIZE, FALSE, standin_restore::kReleaseEventName);
  if (release == nullptr) return 1;
  ::WaitForSingleObject(release, standin_restore::kLongestHangMs);
  ::CloseHandle(release);
  return 0;
#else
  return 0;
#endif
}

bool IsRestore() { return std::wcsstr(::GetCommandLineW(), L"/restore") != nullptr; }
bool IsServe() { return std::wcsstr(::GetCommandLineW(), L" serve") != nullptr; }

int Serve() {
  const std::optional<vorlix::hook::HookLibrary> library =
      vorlix::hook::HookLibrary::Load(vorlix::hook::PathBesideProgram(vorlix::hook::exports::kLibraryFileName));
  if (!library) return 1;
  const vorlix::win::UniqueEvent quit(library->GetQuitEventHandle(nullptr));
  if (!quit || !library->InstallHook()) return 1;
  quit.Wait(standin_restore::kLongestHangMs);
  library->RemoveHook();
  return 0;
}

}  // namespace

int wmain() {
  if (IsServe()) return Serve();
  std::wstring log = vorlix::win::ModuleFileName();
  log = log.substr(0, log.find_last_of(L'\\') + 1) + L"started.txt";
  const HANDLE file = ::CreateFileW(log.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return 1;
  std::string line;
  for (const wchar_t* p = ::GetCommandLineW(); *p != L'\0'; ++p) line += *p < 0x80 ? static_cast<char>(*p) : '?';
  line += "\n";
  DWORD written = 0;
  ::WriteFile(file, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
  ::CloseHandle(file);
  return IsRestore() ? RestoreOutcome() : 0;
}
