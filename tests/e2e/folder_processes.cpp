// Waits for, or ends, the processes that run a program file from one folder: the test scripts
// make a folder of their own for what they start, so whatever runs from there is theirs, even
// when the process that started it is gone (a killed driver's fixture, an uninstaller's copy of
// itself in the temporary folder).
//   folder_processes wait FOLDER SECONDS   exit 0 once nothing runs from FOLDER, 1 when something
//                                          still does after SECONDS (it is named)
//   folder_processes end FOLDER            ends what runs from FOLDER, each through the handle
//                                          opened on it, and waits for its end; exit 0 when
//                                          nothing is left, 1 otherwise
// FOLDER is a Windows path, spelled as the programs were started (Z:\tmp\... or C:\users\...).
#include <windows.h>

#include <tlhelp32.h>

#include <cstdio>
#include <cwchar>
#include <cwctype>
#include <string>
#include <vector>

#include "kernel_objects.h"
#include "unique_handle.h"

namespace {

using vorlix::win::UniqueFile;
using vorlix::win::UniqueProcess;

constexpr DWORD kPollMs = 200;
constexpr DWORD kEndWaitMs = 10000;
constexpr int kEndedByUs = 1;

struct Running {
  DWORD id;
  std::wstring image;
  UniqueProcess process;
};

// Wine buffers a piped stdout fully: every line is flushed, so the script sees all of it.
void Say(const std::wstring& text) {
  std::wprintf(L"folder_processes: %ls\n", text.c_str());
  std::fflush(stdout);
}

std::wstring Lower(std::wstring text) {
  for (wchar_t& c : text) c = static_cast<wchar_t>(std::towlower(c));
  return text;
}

// The folder as a prefix of the program files below it: full, lower case, ending in a backslash.
std::wstring FolderPrefix(const wchar_t* folder) {
  std::wstring full(MAX_PATH, L'\0');
  DWORD length = GetFullPathNameW(folder, static_cast<DWORD>(full.size()), full.data(), nullptr);
  if (length >= full.size()) {
    full.resize(length);
    length = GetFullPathNameW(folder, static_cast<DWORD>(full.size()), full.data(), nullptr);
  }
  full.resize(length < full.size() ? length : 0);
  if (full.empty()) full = folder;
  if (full.back() != L'\\') full += L'\\';
  return Lower(full);
}

std::wstring ImageOf(HANDLE process) {
  wchar_t path[MAX_PATH * 4];
  DWORD length = sizeof path / sizeof path[0];
  if (!QueryFullProcessImageNameW(process, 0, path, &length)) return std::wstring();
  return std::wstring(path, length);
}

// Every other process whose program file lies in the folder or below it, opened to be waited
// for and ended.
std::vector<Running> RunningFrom(const std::wstring& prefix) {
  std::vector<Running> found;
  const UniqueFile snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
  if (!snapshot) return found;
  PROCESSENTRY32W entry{};
  entry.dwSize = sizeof entry;
  for (BOOL more = Process32FirstW(snapshot.get(), &entry); more; more = Process32NextW(snapshot.get(), &entry)) {
    if (entry.th32ProcessID == GetCurrentProcessId()) continue;
    UniqueProcess process = UniqueProcess::Open(
        entry.th32ProcessID, PROCESS_QUERY_LIMITED_INFORMATION | SYNCHRONIZE | PROCESS_TERMINATE);
    if (!process) continue;
    std::wstring image = ImageOf(process.get());
    if (Lower(image).compare(0, prefix.size(), prefix) != 0) continue;
    if (process.IsSignalled()) continue;
    found.push_back(Running{entry.th32ProcessID, std::move(image), std::move(process)});
  }
  return found;
}

int Wait(const std::wstring& prefix, DWORD waitMs) {
  const ULONGLONG deadline = GetTickCount64() + waitMs;
  std::vector<Running> running = RunningFrom(prefix);
  while (!running.empty() && GetTickCount64() < deadline) {
    Sleep(kPollMs);
    running = RunningFrom(prefix);
  }
  for (const Running& r : running) Say(L"still runs: " + std::to_wstring(r.id) + L" " + r.image);
  return running.empty() ? 0 : 1;
}

int End(const std::wstring& prefix) {
  // A process ended here may have started another one from the folder meanwhile: look again
  // until nothing is found.
  for (int round = 0; round < 3; ++round) {
    std::vector<Running> running = RunningFrom(prefix);
    if (running.empty()) return 0;
    for (Running& r : running) {
      TerminateProcess(r.process.get(), kEndedByUs);
      if (r.process.Wait(kEndWaitMs)) {
        Say(L"ended " + std::to_wstring(r.id) + L" " + r.image);
      } else {
        Say(L"could not end " + std::to_wstring(r.id) + L" " + r.image);
      }
    }
  }
  return Wait(prefix, 0);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc == 4 && std::wcscmp(argv[1], L"wait") == 0) {
    const long seconds = std::wcstol(argv[3], nullptr, 10);
    if (seconds >= 0) return Wait(FolderPrefix(argv[2]), static_cast<DWORD>(seconds) * 1000);
  }
  if (argc == 3 && std::wcscmp(argv[1], L"end") == 0) return End(FolderPrefix(argv[2]));
  Say(L"usage: folder_processes wait FOLDER SECONDS | end FOLDER");
  return 2;
}
