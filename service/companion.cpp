#include "companion.h"

#include <windows.h>

#include <string>

#include "hook_library.h"

namespace vorlix::service {
namespace {

using win::UniqueEvent;
using win::UniqueProcess;

// The companion ends on its own when we do; the wait only keeps the two in step for whoever
// starts the next service, so it is bounded like every other stop.
constexpr DWORD kStopWaitMs = 15000;
constexpr DWORD kPollIntervalMs = 50;

bool Runs(HANDLE process) { return WaitForSingleObject(process, 0) == WAIT_TIMEOUT; }

}  // namespace

Companion Companion::StartIfPresent(const hook::CompanionKind& kind) {
  const std::wstring program = hook::CompanionServicePath(kind);
  if (GetFileAttributesW(program.c_str()) == INVALID_FILE_ATTRIBUTES) return Companion();
  std::wstring commandLine = L"\"" + program + L"\" /companion " + std::to_wstring(GetCurrentProcessId());
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION started{};
  if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                      &started)) {
    return Companion();
  }
  CloseHandle(started.hThread);
  // The kind's one constant, not the caller's copy, which may not outlive us.
  return Companion(UniqueProcess(started.hProcess), hook::CompanionKindOf(kind.machine));
}

std::vector<Companion> StartCompanions(const hook::SystemMachines& system) {
  std::vector<Companion> companions;
  for (const hook::CompanionKind& kind : hook::CompanionsToStart(hook::exports::kRole, system)) {
    Companion companion = Companion::StartIfPresent(kind);
    if (companion.started()) companions.push_back(std::move(companion));
  }
  return companions;
}

Companion::~Companion() {
  if (!process_) return;
  const std::wstring quitEventName = hook::CompanionQuitEventName(GetCurrentProcessId(), *kind_);
  // Signalled again on every round: a companion that is still starting creates its event only
  // after our first try.
  const ULONGLONG deadline = GetTickCount64() + kStopWaitMs;
  while (Runs(process_.get()) && GetTickCount64() < deadline) {
    const UniqueEvent quit(OpenEventW(EVENT_MODIFY_STATE, FALSE, quitEventName.c_str()));
    if (quit) SetEvent(quit.get());
    WaitForSingleObject(process_.get(), kPollIntervalMs);
  }
}

}  // namespace vorlix::service
