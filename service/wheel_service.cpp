#include "wheel_service.h"

#include <windows.h>

#include <optional>

#include "companion.h"
#include "hook_library.h"
#include "unique_handle.h"

namespace vorlix::service {
namespace {

using hook::HookLibrary;
using win::UniqueEvent;
using win::UniqueProcess;

bool WaitForQuitSignal(HANDLE quitEvent, HANDLE parentProcess);

}  // namespace

ExitCode RunWheelService(HANDLE parentProcess) {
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
  // Only a 64-bit service started by the user has a companion; the companion itself has a parent.
  const Companion companion =
      hook::exports::kIs64BitRole && parentProcess == nullptr ? Companion::StartIfPresent() : Companion();
  const bool signalled = WaitForQuitSignal(quitEvent.get(), parentProcess);
  library->RemoveHook();
  return signalled ? kExitOk : kExitWaitFailed;
}

ExitCode RunCompanionService(unsigned long parentProcessId) {
  // Opened while the parent waits for us, so the id still names the service that started us.
  const UniqueProcess parent(OpenProcess(SYNCHRONIZE, FALSE, parentProcessId));
  if (!parent) return kExitNoParent;
  return RunWheelService(parent.get());
}

namespace {

// The system calls the hook on this thread when it has to (for instance for this process's own
// input), so the thread keeps taking its messages while it waits. A companion also stops when its
// parent ends, however that ends. False when the wait itself fails.
bool WaitForQuitSignal(HANDLE quitEvent, HANDLE parentProcess) {
  const HANDLE stopSignals[] = {quitEvent, parentProcess};
  const DWORD signalCount = parentProcess != nullptr ? 2 : 1;
  for (;;) {
    const DWORD woken = MsgWaitForMultipleObjects(signalCount, stopSignals, FALSE, INFINITE, QS_ALLINPUT);
    if (woken < WAIT_OBJECT_0 + signalCount) return true;
    if (woken != WAIT_OBJECT_0 + signalCount) return false;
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
