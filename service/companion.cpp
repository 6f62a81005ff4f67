#include "companion.h"

#include <windows.h>

#include <string>

#include "hook_library.h"
#include "process_start.h"

namespace vorlix::service {
namespace {

using hook::exports::kPollIntervalMs;
using hook::exports::kServiceStopWaitMs;
using win::UniqueEvent;
using win::UniqueProcess;

}  // namespace

Companion Companion::StartIfPresent(const hook::CompanionKind& kind, const CompanionPauseSignal* pause) {
  const std::wstring program = hook::CompanionServicePath(kind);
  if (GetFileAttributesW(program.c_str()) == INVALID_FILE_ATTRIBUTES) return Companion();
  std::wstring commandLine = L"\"" + program + L"\" /companion " + std::to_wstring(GetCurrentProcessId());
  win::StartedProcess started = pause != nullptr
                                    ? win::StartProcessWatching(program, std::move(commandLine), pause->objects())
                                    : win::StartProcess(program, std::move(commandLine));
  if (!started.process) return Companion();
  // The kind's one constant, not the caller's copy, which may not outlive us.
  return Companion(std::move(started.process), hook::CompanionKindOf(kind.machine));
}

std::vector<Companion> StartCompanions(const hook::SystemMachines& system, const CompanionPauseSignal* pause) {
  std::vector<Companion> companions;
  for (const hook::CompanionKind& kind : hook::CompanionsToStart(hook::exports::kRole, system)) {
    Companion companion = Companion::StartIfPresent(kind, pause);
    if (companion.started()) companions.push_back(std::move(companion));
  }
  return companions;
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
