#include "stop_service.h"

#include <windows.h>

#include <optional>

#include "hook_library.h"
#include "unique_handle.h"

namespace vorlix::service {
namespace {

using hook::HookLibrary;
using win::UniqueEvent;
using win::UniqueProcess;

// Ample for a service on a loaded machine, yet an installer waiting on one that never ends must
// get its answer.
constexpr DWORD kStopWaitMs = 15000;
constexpr DWORD kPollIntervalMs = 50;

UniqueProcess OpenServiceProcess();
bool WaitUntilQuitEventIsGone(DWORD timeoutMs);

}  // namespace

ExitCode StopRunningService() {
  UniqueEvent quitEvent(OpenEventW(EVENT_MODIFY_STATE | SYNCHRONIZE, FALSE, hook::exports::kQuitEventName));
  if (!quitEvent) return GetLastError() == ERROR_FILE_NOT_FOUND ? kExitNotRunning : kExitNoQuitEvent;

  // Opened before the signal: once signalled, the service removes its hook and with it its id.
  const UniqueProcess service = OpenServiceProcess();
  if (!SetEvent(quitEvent.get())) return kExitNoQuitEvent;
  if (service) {
    return WaitForSingleObject(service.get(), kStopWaitMs) == WAIT_OBJECT_0 ? kExitOk : kExitStopTimedOut;
  }

  // The process is unknown when the service uses another copy of the library (the other bitness,
  // another folder) or has not installed its hook yet. It closes its event handle as it ends, so
  // the event's end, once our own handle is closed, marks the service's.
  quitEvent.reset();
  return WaitUntilQuitEventIsGone(kStopWaitMs) ? kExitOk : kExitStopTimedOut;
}

namespace {

// The process that installed the hook through the library beside this program; empty when none
// did or it cannot be opened.
UniqueProcess OpenServiceProcess() {
  const std::optional<HookLibrary> library =
      HookLibrary::Load(hook::PathBesideProgram(hook::exports::kLibraryFileName));
  if (!library) return UniqueProcess();
  return hook::OpenInstallerProcess([&library] { return library->GetProcessID(); }, SYNCHRONIZE).handle;
}

bool WaitUntilQuitEventIsGone(DWORD timeoutMs) {
  const ULONGLONG deadline = GetTickCount64() + timeoutMs;
  for (;;) {
    const UniqueEvent probe(OpenEventW(SYNCHRONIZE, FALSE, hook::exports::kQuitEventName));
    if (!probe && GetLastError() == ERROR_FILE_NOT_FOUND) return true;
    if (GetTickCount64() >= deadline) return false;
    Sleep(kPollIntervalMs);
  }
}

}  // namespace
}  // namespace vorlix::service
