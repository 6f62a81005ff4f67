#include "wheel_service.h"

#include <windows.h>

#include <optional>

#include "hook_library.h"
#include "unique_handle.h"

namespace vorlix::service {
namespace {

using hook::HookLibrary;
using win::UniqueEvent;

bool WaitForQuitSignal(HANDLE quitEvent);

}  // namespace

ExitCode RunWheelService() {
  const std::optional<HookLibrary> library =
      HookLibrary::Load(hook::PathBesideProgram(hook::exports::kLibraryFileName));
  if (!library) return kExitLibraryUnavailable;

  // Declared after the library, so the event is closed before the library is unloaded.
  bool alreadyExisted = false;
  UniqueEvent quitEvent(library->GetQuitEventHandle(&alreadyExisted));
  if (!quitEvent) return kExitNoQuitEvent;
  // The library refuses the hook only to a running installer, so a quit event that outlived a dead
  // service (another process still holds it) does not keep this one from running.
  if (!library->InstallHook()) return alreadyExisted ? kExitAlreadyRunning : kExitInstallFailed;
  // A stop request may be pending in that event, meant for the service that died.
  if (alreadyExisted) ResetEvent(quitEvent.get());
  const bool signalled = WaitForQuitSignal(quitEvent.get());
  library->RemoveHook();
  return signalled ? kExitOk : kExitWaitFailed;
}

namespace {

// The system calls the hook on this thread when it has to (for instance for this process's own
// input), so the thread keeps taking its messages while it waits. False when the wait itself fails.
bool WaitForQuitSignal(HANDLE quitEvent) {
  for (;;) {
    const DWORD woken = MsgWaitForMultipleObjects(1, &quitEvent, FALSE, INFINITE, QS_ALLINPUT);
    if (woken == WAIT_OBJECT_0) return true;
    if (woken != WAIT_OBJECT_0 + 1) return false;
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      // Nobody posts WM_QUIT to the service but the system at the end of the session: stop.
      if (message.message == WM_QUIT) return true;
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
  }
}

}  // namespace
}  // namespace vorlix::service
