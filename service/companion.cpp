#include "companion.h"

#include <windows.h>

#include <string>

#include "hook_library.h"

namespace vorlix::service {
namespace {

using win::UniqueEvent;
using win::UniqueProcess;

constexpr const wchar_t* kServiceFileName = L"vorlix_run.exe";
// The companion ends on its own when we do; the wait only keeps the two in step for whoever
// starts the next service, so it is bounded like every other stop.
constexpr DWORD kStopWaitMs = 15000;
constexpr DWORD kPollIntervalMs = 50;

std::wstring CompanionPath() {
  return hook::PathBesideProgram((std::wstring(hook::exports::kCompanionFolder) + L"\\" + kServiceFileName).c_str());
}

void SignalCompanionQuitEvent() {
  const UniqueEvent quit(OpenEventW(EVENT_MODIFY_STATE, FALSE, hook::exports::kCompanionQuitEventName));
  if (quit) SetEvent(quit.get());
}

}  // namespace

Companion Companion::StartIfPresent() {
  const std::wstring program = CompanionPath();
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
  return Companion(UniqueProcess(started.hProcess));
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
