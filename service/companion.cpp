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
// What the configuration program grants the service to come up.
constexpr DWORD kStartUpWaitMs = 5000;

void SignalCompanionQuitEvent() {
  const UniqueEvent quit(OpenEventW(EVENT_MODIFY_STATE, FALSE, hook::exports::kCompanionQuitEventName));
  if (quit) SetEvent(quit.get());
}

bool CompanionQuitEventExists() {
  return static_cast<bool>(UniqueEvent(OpenEventW(SYNCHRONIZE, FALSE, hook::exports::kCompanionQuitEventName)));
}

// Whoever waits for this service to be idle then finds both halves up, not one. Polled: Wine's
// WaitForInputIdle returns before a freshly started companion has created its event.
void AwaitQuitEventOrEnd(HANDLE companion) {
  const ULONGLONG deadline = GetTickCount64() + kStartUpWaitMs;
  while (!CompanionQuitEventExists() && WaitForSingleObject(companion, kPollIntervalMs) == WAIT_TIMEOUT &&
         GetTickCount64() < deadline) {
  }
}

}  // namespace

Companion Companion::StartIfPresent() {
  const std::wstring program = hook::CompanionServicePath();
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
  UniqueProcess companion(started.hProcess);
  AwaitQuitEventOrEnd(companion.get());
  return Companion(std::move(companion));
}

Companion::~Companion() {
  if (!process_) return;
  // Signalled again on every round: a companion that is still starting creates its event only
  // after our first try.
  const ULONGLONG deadline = GetTickCount64() + kStopWaitMs;
  do {
    SignalCompanionQuitEvent();
  } while (WaitForSingleObject(process_.get(), kPollIntervalMs) == WAIT_TIMEOUT && GetTickCount64() < deadline);
}

}  // namespace vorlix::service
