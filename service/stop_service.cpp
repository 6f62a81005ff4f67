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

ExitCode StopServiceOfOneBitness(const wchar_t* quitEventName, bool ourLibraryKnowsIt);
ExitCode Combined(ExitCode ours, ExitCode others);
UniqueProcess OpenServiceProcess();
bool WaitUntilQuitEventIsGone(const wchar_t* quitEventName, DWORD timeoutMs);

}  // namespace

// Both bitnesses: ours, and the other one's, which is our companion (ending with us anyway) or the
// service of an earlier 64-bit release, which used the name the 32-bit half keeps.
ExitCode StopRunningService() {
  const ExitCode ours = StopServiceOfOneBitness(hook::exports::kQuitEventName, true);
  const wchar_t* otherName =
      hook::exports::kIs64BitRole ? hook::exports::kQuitEventName32 : hook::exports::kQuitEventName64;
  return Combined(ours, StopServiceOfOneBitness(otherName, false));
}

ExitCode StopServiceOfThisFolder() {
  if (!OpenServiceProcess()) return kExitNotRunning;
  return StopServiceOfOneBitness(hook::exports::kQuitEventName, true);
}

namespace {

ExitCode StopServiceOfOneBitness(const wchar_t* quitEventName, bool ourLibraryKnowsIt) {
  UniqueEvent quitEvent(OpenEventW(EVENT_MODIFY_STATE | SYNCHRONIZE, FALSE, quitEventName));
  if (!quitEvent) return GetLastError() == ERROR_FILE_NOT_FOUND ? kExitNotRunning : kExitNoQuitEvent;

  // Opened before the signal: once signalled, the service removes its hook and with it its id.
  const UniqueProcess service = ourLibraryKnowsIt ? OpenServiceProcess() : UniqueProcess();
  if (!SetEvent(quitEvent.get())) return kExitNoQuitEvent;
  if (service) {
    return WaitForSingleObject(service.get(), kStopWaitMs) == WAIT_OBJECT_0 ? kExitOk : kExitStopTimedOut;
  }

  // The process is unknown when the service uses another copy of the library (the other bitness,
  // another folder) or has not installed its hook yet. It closes its event handle as it ends, so
  // the event's end, once our own handle is closed, marks the service's.
  quitEvent.reset();
  return WaitUntilQuitEventIsGone(quitEventName, kStopWaitMs) ? kExitOk : kExitStopTimedOut;
}

// The worse of the two outcomes; "not running" only when neither ran.
ExitCode Combined(ExitCode ours, ExitCode others) {
  if (ours == kExitNotRunning) return others;
  if (others == kExitNotRunning || ours != kExitOk) return ours;
  return others;
}

// The process that installed the hook through the library beside this program; empty when none
// did or it cannot be opened.
UniqueProcess OpenServiceProcess() {
  const std::optional<HookLibrary> library =
      HookLibrary::Load(hook::PathBesideProgram(hook::exports::kLibraryFileName));
  if (!library) return UniqueProcess();
  return hook::OpenInstallerProcess([&library] { return library->GetProcessID(); }, SYNCHRONIZE).handle;
}

bool WaitUntilQuitEventIsGone(const wchar_t* quitEventName, DWORD timeoutMs) {
  const ULONGLONG deadline = GetTickCount64() + timeoutMs;
  for (;;) {
    const UniqueEvent probe(OpenEventW(SYNCHRONIZE, FALSE, quitEventName));
    if (!probe && GetLastError() == ERROR_FILE_NOT_FOUND) return true;
    if (GetTickCount64() >= deadline) return false;
    Sleep(kPollIntervalMs);
  }
}

}  // namespace
}  // namespace vorlix::service
