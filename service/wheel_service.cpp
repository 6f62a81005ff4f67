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

bool InstallHookRecoveringStale(const HookLibrary& library);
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
  if (alreadyExisted) return kExitAlreadyRunning;

  if (!InstallHookRecoveringStale(*library)) return kExitInstallFailed;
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

bool InstallerStillRuns(DWORD processId);

// The shared state outlives a service that died without removing its hook, for as long as any
// hooked program keeps the library loaded; its recorded hook would then refuse every new service.
// Such a record is cleared once its installer is known to be gone.
bool InstallHookRecoveringStale(const HookLibrary& library) {
  if (library.InstallHook()) return true;
  const DWORD installer = library.GetProcessID();
  if (installer == 0 || InstallerStillRuns(installer)) return false;
  library.RemoveHook();
  return library.InstallHook();
}

bool InstallerStillRuns(DWORD processId) {
  UniqueProcess process(OpenProcess(SYNCHRONIZE, FALSE, processId));
  // A process we may not open still exists.
  if (!process) return GetLastError() == ERROR_ACCESS_DENIED;
  return WaitForSingleObject(process.get(), 0) == WAIT_TIMEOUT;
}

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
