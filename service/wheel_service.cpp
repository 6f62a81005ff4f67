#include "wheel_service.h"

#include <windows.h>

#include <optional>
#include <vector>

#include "companion.h"
#include "companion_pause.h"
#include "hook_library.h"
#include "kernel_objects.h"
#include "machine_queries.h"
#include "message_pump.h"
#include "notification_icon.h"
#include "own_quit_event.h"
#include "pause_state.h"
#include "service_lock.h"
#include "service_pause.h"
#include "service_settings.h"

namespace vorlix::service {
namespace {

using hook::HookLibrary;
using win::UniqueEvent;
using win::UniqueProcess;

struct Parent {
  HANDLE process;
  DWORD id;
};

ExitCode Serve(const Parent* parent);
UniqueEvent CreateQuitEvent(const HookLibrary& library, const Parent* parent, bool* alreadyExisted);
bool WaitForQuitSignal(const UniqueEvent& quitEvent, HANDLE alsoStopOn, ServicePause* pause,
                       CompanionPauseFollower* follower);
bool QuitEventNameTaken();
ServedPrograms Served(const std::vector<Companion>& companions, const hook::SystemMachines& system);

}  // namespace

ExitCode RunWheelService() { return Serve(nullptr); }

ExitCode RunCompanionService(unsigned long parentProcessId) {
  // Opened while the parent waits for us, so the id still names the service that started us.
  const UniqueProcess parentProcess = UniqueProcess::Open(parentProcessId, SYNCHRONIZE);
  if (!parentProcess) return kExitNoParent;
  const Parent parent{parentProcess.get(), parentProcessId};
  return Serve(&parent);
}

namespace {

// parent: null for the service the user starts; for a companion, the service whose end ends it too.
ExitCode Serve(const Parent* parent) {
  const std::optional<HookLibrary> library =
      HookLibrary::Load(hook::PathBesideProgram(hook::exports::kLibraryFileName));
  if (!library) return kExitLibraryUnavailable;

  // Taken before the quit event is touched: a stop request in that event may be meant for the
  // service that holds the lock, and a newcomer must leave it alone.
  const ServiceLock lock;
  if (lock.outcome() == ServiceLock::Outcome::kOtherService) return kExitAlreadyRunning;
  if (!lock.held()) return kExitNameTaken;

  // Declared after the library and the lock: the event is closed first, then the lock is released.
  bool alreadyExisted = false;
  const UniqueEvent quitEvent = CreateQuitEvent(*library, parent, &alreadyExisted);
  if (!quitEvent) return QuitEventNameTaken() ? kExitNameTaken : kExitNoQuitEvent;
  // Only the user's service: a companion stops by its own event and with its parent. Without it
  // the service still serves; "/release" then cannot tell it apart from the others.
  const UniqueEvent ownQuitEvent = parent == nullptr ? CreateOwnQuitEvent() : UniqueEvent();
  // The thread's message queue exists before the hook does, so that nothing sent to the thread
  // once it is hooked is refused.
  MSG none;
  PeekMessageW(&none, nullptr, 0, 0, PM_NOREMOVE);
  // The event outlived a service that died (someone else, such as the configuration program, still
  // holds it), and a stop request left in it was meant for that one. A running service of the
  // other bitness shares the name, though, and a request for it is not ours to clear. Asked before
  // our own companions start, which would count as one.
  if (alreadyExisted && !OtherBitnessServiceRuns()) quitEvent.Reset();
  // The user's service pauses; a companion follows its parent. Nothing of the pause is stored: a
  // new service starts running.
  PauseState pauseState;
  const ServiceSettings settings = ReadServiceSettings();
  std::optional<ServicePause> pause;
  std::optional<CompanionPauseFollower> follower;
  if (parent == nullptr) {
    pause.emplace(pauseState, *library, settings);
  } else {
    follower.emplace(CompanionPauseFollower::FromStarter(*library));
  }
  // Only a 64-bit service started by the user has companions (an ARM64 one those the system runs).
  // Their hooks go in first: the system puts each new hook at the head of the chain, and ours must
  // be the first that programs of our machine type call, inside them (hook::HookInstallationOrder).
  // Until our hook is in, nothing needs this thread; a stop meanwhile ends the service.
  const HANDLE stopSignals[] = {quitEvent.get(), ownQuitEvent.get()};
  bool stopped = false;
  const hook::SystemMachines system = hook::AskSystem(hook::SystemMachineQueries());
  const std::vector<Companion> companions =
      parent == nullptr
          ? StartCompanions(system, &pause->companionSignal(), stopSignals, ARRAYSIZE(stopSignals), &stopped)
          : std::vector<Companion>();
  if (stopped) return kExitOk;
  if (!library->InstallHook()) return kExitInstallFailed;
  // A new hook starts running: a pause taken before it went in (the full-screen watch looks at
  // once; a companion's parent may be paused already) is written into the library now.
  if (follower) {
    follower->Follow();
  } else if (pauseState.paused()) {
    library->SetPaused(true);
  }
  if (parent != nullptr) ReportCompanionHooked(parent->id);
  // Declared after the companions: the icon goes first, whichever way the wait ends.
  std::optional<NotificationIcon> icon;
  if (parent == nullptr && settings.showNotificationIcon) icon.emplace(pauseState, Served(companions, system));
  const bool signalled = WaitForQuitSignal(quitEvent, parent != nullptr ? parent->process : ownQuitEvent.get(),
                                           pause ? &*pause : nullptr, follower ? &*follower : nullptr);
  library->RemoveHook();
  return signalled ? kExitOk : kExitWaitFailed;
}

// The user's service creates the event everyone stops Vorlix by; a companion one of its own, named
// for its parent, so that no other holder of a name is ever taken for it.
UniqueEvent CreateQuitEvent(const HookLibrary& library, const Parent* parent, bool* alreadyExisted) {
  if (parent == nullptr) return UniqueEvent(library.GetQuitEventHandle(alreadyExisted));
  return UniqueEvent::Create(
      hook::CompanionQuitEventName(parent->id, hook::CompanionKindOf(hook::exports::kRole)).c_str(),
      win::EventReset::kManual, alreadyExisted);
}

// What the icon's tooltip names: the companions that started, against those this system runs.
ServedPrograms Served(const std::vector<Companion>& companions, const hook::SystemMachines& system) {
  std::vector<hook::CompanionKind> started;
  for (const Companion& companion : companions) started.push_back(companion.kind());
  return ServedBy(hook::exports::kRole, hook::CompanionsToStart(hook::exports::kRole, system), started);
}

// Read right after the quit event's creation failed: another kind of object has its name, or its
// holder's access list keeps us out. Either way someone who is no service took it.
bool QuitEventNameTaken() {
  const DWORD error = GetLastError();
  return error == ERROR_INVALID_HANDLE || error == ERROR_ACCESS_DENIED;
}

// Windows calls a hook of the other bitness (and one for processes that take no hook library) on
// the installing thread, so from InstallHook on this thread waits only here, taking its messages:
// while it does not, mouse input stalls in those programs. A companion also stops when its parent
// ends, however that ends; the user's service also by its own quit event. False when the wait
// itself fails. The service's only window is its notification icon's, which takes no input to
// drop: every message is dispatched, but the pause hotkey's, which `pause` takes. A companion's wait also wakes when its
// parent's pause may have changed, and `follower` follows it.
bool WaitForQuitSignal(const UniqueEvent& quitEvent, HANDLE alsoStopOn, ServicePause* pause,
                       CompanionPauseFollower* follower) {
  const auto offer = [pause](const MSG& message) { return pause != nullptr && pause->Offer(message); };
  MSG message;
  for (;;) {
    HANDLE signals[3] = {quitEvent.get()};
    DWORD count = 1;
    if (alsoStopOn != nullptr) signals[count++] = alsoStopOn;
    const HANDLE pauseChange = follower != nullptr ? follower->changeSignal() : nullptr;
    if (pauseChange != nullptr) signals[count++] = pauseChange;
    DWORD signalled = 0;
    const win::WaitOutcome outcome =
        win::WaitDispatching(signals, count, INFINITE, offer, win::NoIdleWork, message, &signalled);
    if (outcome == win::WaitOutcome::kSignalled && pauseChange != nullptr && signalled == count - 1) {
      follower->Follow();
      continue;
    }
    // WM_QUIT comes from the system at the end of the session, or from the notification icon's
    // Stop Vorlix: stop.
    return outcome != win::WaitOutcome::kFailed;
  }
}

}  // namespace
}  // namespace vorlix::service
