// A second process for the shared-state tests: loads the vorlix_hook.dll that lies beside it, does
// one thing with it and answers through its exit code.
//   hook_peer pid                        exit code: GetProcessID()
//   hook_peer remove                     exit code: 1 when RemoveHook() succeeded, else 0
//   hook_peer quit-event                 exit code: 1 when the quit event already existed, else 0
//   hook_peer paused                     exit code: 1 when IsPaused(), else 0
//   hook_peer install READY FINISH       InstallHook(), signal event READY, and when installed stay
//                                        until event FINISH is signalled, then RemoveHook() while
//                                        the hook is still ours; exit code: 1 when installed
// Exit code 100: bad arguments or the library could not be loaded.
#include <windows.h>

#include <cwchar>
#include <optional>

#include "hook_library.h"
#include "kernel_objects.h"
#include "unique_handle.h"

namespace {

constexpr int kPeerFailed = 100;
constexpr DWORD kLongestStayMs = 120000;

void Signal(const wchar_t* eventName) {
  vorlix::win::UniqueEvent event(OpenEventW(EVENT_MODIFY_STATE, FALSE, eventName));
  if (event) SetEvent(event.get());
}

int Install(const vorlix::hook::HookLibrary& library, const wchar_t* readyName, const wchar_t* finishName) {
  vorlix::win::UniqueEvent finish(OpenEventW(SYNCHRONIZE, FALSE, finishName));
  if (!finish) return kPeerFailed;
  const bool installed = library.InstallHook();
  Signal(readyName);
  if (!installed) return 0;
  // Keep taking messages: the system may call the hook on this thread.
  HANDLE waitFor = finish.get();
  const DWORD deadline = GetTickCount() + kLongestStayMs;
  for (;;) {
    const DWORD now = GetTickCount();
    if (static_cast<LONG>(deadline - now) <= 0) break;
    const DWORD woken = MsgWaitForMultipleObjects(1, &waitFor, FALSE, deadline - now, QS_ALLINPUT);
    if (woken != WAIT_OBJECT_0 + 1) break;
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
  }
  // Wine keeps a global hook that this program set after the program has ended, ended or killed,
  // and goes on loading its library into every program that takes mouse input: removed here, it
  // is gone before the test that started us goes on. Only while the record still names us: a hook
  // that another process removed, or replaced with its own, is not ours to remove.
  if (library.GetProcessID() == GetCurrentProcessId()) library.RemoveHook();
  return 1;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  const std::optional<vorlix::hook::HookLibrary> library =
      vorlix::hook::HookLibrary::Load(vorlix::hook::PathBesideProgram(vorlix::hook::exports::kLibraryFileName));
  if (!library || argc < 2) return kPeerFailed;
  const wchar_t* command = argv[1];
  if (std::wcscmp(command, L"pid") == 0) return static_cast<int>(library->GetProcessID());
  if (std::wcscmp(command, L"remove") == 0) return library->RemoveHook() ? 1 : 0;
  if (std::wcscmp(command, L"paused") == 0) return library->IsPaused() ? 1 : 0;
  if (std::wcscmp(command, L"quit-event") == 0) {
    bool existed = false;
    vorlix::win::UniqueEvent event(library->GetQuitEventHandle(&existed));
    return existed ? 1 : 0;
  }
  if (std::wcscmp(command, L"install") == 0 && argc == 4) return Install(*library, argv[2], argv[3]);
  return kPeerFailed;
}
