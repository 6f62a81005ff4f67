// Starts and stops the wheel service for the end-to-end driver the way the configuration program
// does: by command line, and through the hook library's quit event and GetProcessID. It expects
// vorlix_run.exe and vorlix_hook.dll beside it.
//   service_ctl start    start the service, wait until its hook is installed; exit 0 when it is
//                        (a service that does not get there is ended again)
//   service_ctl paused yes|no
//                        wait until the library's shared state says the service is (or is not)
//                        paused; exit 0 when it does within the wait
//   service_ctl stop     signal the quit event, wait for the service's end; exit 0 when it ended
//                        with code 0 (one that does not end in time is ended all the same)
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <optional>
#include <string>

#include "hook_library.h"
#include "kernel_objects.h"
#include "unique_handle.h"

namespace {

using vorlix::hook::HookLibrary;
using vorlix::win::UniqueEvent;
using vorlix::win::UniqueProcess;

constexpr DWORD kStartUpWaitMs = 5000;
constexpr DWORD kStopWaitMs = 20000;
// A pause comes with the service's next message: bounded like every other wait here.
constexpr DWORD kPauseWaitMs = 20000;
constexpr DWORD kPauseLookMs = 50;
constexpr UINT kEndedByUs = 1;

// Wine buffers a piped stdout fully: every line is flushed, or a failing run would say nothing.
void Say(const std::string& text) {
  std::printf("service_ctl: %s\n", text.c_str());
  std::fflush(stdout);
}

int Fail(const char* why) {
  Say(why);
  return 1;
}

int Start(const HookLibrary& library) {
  const std::wstring program = vorlix::hook::PathBesideProgram(L"vorlix_run.exe");
  std::wstring commandLine = L"\"" + program + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION info{};
  if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                      &info)) {
    return Fail("could not run vorlix_run.exe");
  }
  UniqueProcess process(info.hProcess);
  CloseHandle(info.hThread);
  WaitForInputIdle(process.get(), kStartUpWaitMs);
  if (WaitForSingleObject(process.get(), 0) == WAIT_OBJECT_0) {
    DWORD code = 0;
    GetExitCodeProcess(process.get(), &code);
    Say("vorlix_run.exe ended at once with code " + std::to_string(code));
    return 1;
  }
  if (library.GetProcessID() != info.dwProcessId) {
    // A half-started service would outlive the test that started it.
    TerminateProcess(process.get(), kEndedByUs);
    WaitForSingleObject(process.get(), kStopWaitMs);
    return Fail("the service has not installed its hook (it was ended)");
  }
  Say("service " + std::to_string(info.dwProcessId) + " runs");
  return 0;
}

int Stop(const HookLibrary& library) {
  bool existed = false;
  UniqueEvent quit(library.GetQuitEventHandle(&existed));
  if (!existed) return Fail("the service does not run");
  UniqueProcess process(
      OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION | PROCESS_TERMINATE, FALSE, library.GetProcessID()));
  SetEvent(quit.get());
  if (!process) return Fail("the service process cannot be opened");
  if (WaitForSingleObject(process.get(), kStopWaitMs) != WAIT_OBJECT_0) {
    TerminateProcess(process.get(), kEndedByUs);
    WaitForSingleObject(process.get(), kStopWaitMs);
    return Fail("the service did not stop (it was ended)");
  }
  DWORD code = 1;
  GetExitCodeProcess(process.get(), &code);
  Say("service ended with code " + std::to_string(code));
  return code == 0 ? 0 : 1;
}

int WaitPaused(const HookLibrary& library, bool paused) {
  const ULONGLONG deadline = GetTickCount64() + kPauseWaitMs;
  while (library.IsPaused() != paused) {
    if (GetTickCount64() >= deadline) return Fail(paused ? "the service did not pause" : "the service did not resume");
    Sleep(kPauseLookMs);
  }
  Say(paused ? "paused" : "running");
  return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  const std::optional<HookLibrary> library =
      HookLibrary::Load(vorlix::hook::PathBesideProgram(vorlix::hook::exports::kLibraryFileName));
  if (!library) return Fail("the hook library beside this program cannot be loaded");
  if (argc == 2 && std::wcscmp(argv[1], L"start") == 0) return Start(*library);
  if (argc == 2 && std::wcscmp(argv[1], L"stop") == 0) return Stop(*library);
  if (argc == 3 && std::wcscmp(argv[1], L"paused") == 0) {
    if (std::wcscmp(argv[2], L"yes") == 0) return WaitPaused(*library, true);
    if (std::wcscmp(argv[2], L"no") == 0) return WaitPaused(*library, false);
  }
  return Fail("usage: service_ctl start|stop|paused yes|no");
}
