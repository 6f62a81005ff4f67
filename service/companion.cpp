#include "companion.h"

#include <windows.h>

#include <string>

#include "hook_library.h"
#include "message_pump.h"
#include "process_start.h"

namespace vorlix::service {
namespace {

using hook::exports::kPollIntervalMs;
using hook::exports::kServiceStopWaitMs;
using win::UniqueEvent;
using win::UniqueProcess;

// How long a service waits for a companion to say its hook is in before it installs its own all
// the same: a companion comes up within a second, a 32-bit one under emulation on a loaded
// machine included; one that says nothing (a virus scanner holding it, a companion of an older
// release) then only costs its programs the order of the hooks.
constexpr DWORD kCompanionHookWaitMs = 15000;

}  // namespace

Companion Companion::StartIfPresent(const hook::CompanionKind& kind, const CompanionPauseSignal* pause) {
  const std::wstring program = hook::CompanionServicePath(kind);
  if (GetFileAttributesW(program.c_str()) == INVALID_FILE_ATTRIBUTES) return Companion();
  // Left set by a companion of an earlier service of the same id, it would say nothing of ours.
  bool existed = false;
  UniqueEvent hooked = UniqueEvent::Create(hook::CompanionHookedEventName(GetCurrentProcessId(), kind).c_str(),
                                           win::EventReset::kManual, &existed);
  if (existed) hooked.Reset();
  std::wstring commandLine = L"\"" + program + L"\" /companion " + std::to_wstring(GetCurrentProcessId());
  win::StartedProcess started = pause != nullptr
                                    ? win::StartProcessWatching(program, std::move(commandLine), pause->objects())
                                    : win::StartProcess(program, std::move(commandLine));
  if (!started.process) return Companion();
  // The kind's one constant, not the caller's copy, which may not outlive us.
  return Companion(std::move(started.process), std::move(hooked), hook::CompanionKindOf(kind.machine));
}

bool Companion::AwaitItsHook(const HANDLE* stopSignals, DWORD count) const {
  if (!process_ || !hooked_) return true;
  HANDLE objects[MAXIMUM_WAIT_OBJECTS] = {hooked_.get(), process_.get()};
  DWORD objectCount = 2;
  for (DWORD i = 0; i < count && objectCount < MAXIMUM_WAIT_OBJECTS; ++i) {
    if (stopSignals[i] != nullptr) objects[objectCount++] = stopSignals[i];
  }
  MSG message;
  DWORD signalled = 0;
  const win::WaitOutcome outcome = win::WaitDispatching(objects, objectCount, kCompanionHookWaitMs, win::OfferToNone,
                                                        win::NoIdleWork, message, &signalled);
  if (outcome == win::WaitOutcome::kQuit) return false;
  return outcome != win::WaitOutcome::kSignalled || signalled < 2;
}

std::vector<Companion> StartCompanions(const hook::SystemMachines& system, const CompanionPauseSignal* pause,
                                       const HANDLE* stopSignals, DWORD stopSignalCount, bool* stopped) {
  std::vector<Companion> companions;
  if (stopped != nullptr) *stopped = false;
  for (const hook::CompanionKind& kind : hook::CompanionsToStart(hook::exports::kRole, system)) {
    Companion companion = Companion::StartIfPresent(kind, pause);
    if (!companion.started()) continue;
    companions.push_back(std::move(companion));
    if (!companions.back().AwaitItsHook(stopSignals, stopSignalCount)) {
      if (stopped != nullptr) *stopped = true;
      break;
    }
  }
  return companions;
}

void ReportCompanionHooked(DWORD serviceProcessId) {
  const hook::CompanionKind& kind = hook::CompanionKindOf(hook::exports::kRole);
  // A service of an earlier release creates no such event and waits for none.
  if (const UniqueEvent hooked =
          UniqueEvent::Open(hook::CompanionHookedEventName(serviceProcessId, kind).c_str(), EVENT_MODIFY_STATE)) {
    hooked.Set();
  }
}

Companion::~Companion() {
  if (!process_) return;
  const std::wstring quitEventName = hook::CompanionQuitEventName(GetCurrentProcessId(), *kind_);
  // Signalled again on every round: a companion that is still starting creates its event only
  // after our first try. The companion ends on its own when we do; the wait only keeps the two in
  // step for whoever starts the next service, so it is bounded like every other stop.
  const ULONGLONG deadline = GetTickCount64() + kServiceStopWaitMs;
  while (process_.Runs() && GetTickCount64() < deadline) {
    if (const UniqueEvent quit = UniqueEvent::Open(quitEventName.c_str(), EVENT_MODIFY_STATE)) quit.Set();
    process_.Wait(kPollIntervalMs);
  }
}

}  // namespace vorlix::service
