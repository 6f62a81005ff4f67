#include "stop_service.h"

#include <windows.h>

#include <optional>

#include "hook_library.h"
#include "kernel_objects.h"
#include "own_quit_event.h"

namespace vorlix::service {
namespace {

using hook::HookLibrary;
using hook::exports::kPollIntervalMs;
using hook::exports::kServiceStopWaitMs;
using win::UniqueEvent;
using win::UniqueProcess;

ExitCode StopServiceByQuitEvent(const wchar_t* quitEventName, bool ourLibraryKnowsIt);
ExitCode Combined(ExitCode ours, ExitCode others);
hook::InstallerProcess OpenServiceProcess();
bool WaitUntilQuitEventIsGone(const wchar_t* quitEventName, DWORD timeoutMs);

}  // namespace

// The service by the quit event every service the user starts creates, whatever its bitness (a
// 64-bit one stops its companion itself), and one of an earlier 64-bit release by the name it used.
ExitCode StopRunningService() {
  const ExitCode ours = StopServiceByQuitEvent(hook::exports::kQuitEventName, true);
  return Combined(ours, StopServiceByQuitEvent(hook::exports::kLegacyQuitEventName64, false));
}

ExitCode StopServiceOfThisFolder() {
  const hook::InstallerProcess service = OpenServiceProcess();
  if (!service.handle) return kExitNotRunning;
  // By its own quit event: the shared one would also stop a 32-bit service of another folder.
  const UniqueEvent ownQuitEvent = UniqueEvent::Open(OwnQuitEventName(service.id).c_str(), EVENT_MODIFY_STATE);
  if (!ownQuitEvent || !ownQuitEvent.Set()) return kExitNoQuitEvent;
  return service.handle.Wait(kServiceStopWaitMs) ? kExitOk : kExitStopTimedOut;
}

namespace {

ExitCode StopServiceByQuitEvent(const wchar_t* quitEventName, bool ourLibraryKnowsIt) {
  bool missing = false;
  UniqueEvent quitEvent = UniqueEvent::Open(quitEventName, EVENT_MODIFY_STATE | SYNCHRONIZE, &missing);
  if (!quitEvent) return missing ? kExitNotRunning : kExitNoQuitEvent;

  // Opened before the signal: once signalled, the service removes its hook and with it its id.
  const UniqueProcess service = ourLibraryKnowsIt ? OpenServiceProcess().handle : UniqueProcess();
  if (!quitEvent.Set()) return kExitNoQuitEvent;
  if (service) return service.Wait(kServiceStopWaitMs) ? kExitOk : kExitStopTimedOut;

  // The process is unknown when the service uses another copy of the library (the other bitness,
  // another folder, an earlier release) or has not installed its hook yet. It closes its event handle as it ends, so
  // the event's end, once our own handle is closed, marks the service's.
  quitEvent.reset();
  return WaitUntilQuitEventIsGone(quitEventName, kServiceStopWaitMs) ? kExitOk : kExitStopTimedOut;
}

// The worse of the two outcomes; "not running" only when neither ran.
ExitCode Combined(ExitCode ours, ExitCode others) {
  if (ours == kExitNotRunning) return others;
  if (others == kExitNotRunning || ours != kExitOk) return ours;
  return others;
}

// The process that installed the hook through the library beside this program; empty when none
// did or it cannot be opened.
hook::InstallerProcess OpenServiceProcess() {
  const std::optional<HookLibrary> library =
      HookLibrary::Load(hook::PathBesideProgram(hook::exports::kLibraryFileName));
  if (!library) return {};
  return hook::OpenInstallerProcess([&library] { return library->GetProcessID(); }, SYNCHRONIZE);
}

bool WaitUntilQuitEventIsGone(const wchar_t* quitEventName, DWORD timeoutMs) {
  const ULONGLONG deadline = GetTickCount64() + timeoutMs;
  for (;;) {
    bool missing = false;
    const UniqueEvent probe = UniqueEvent::Open(quitEventName, SYNCHRONIZE, &missing);
    if (missing) return true;
    if (GetTickCount64() >= deadline) return false;
    Sleep(kPollIntervalMs);
  }
}

}  // namespace
}  // namespace vorlix::service
