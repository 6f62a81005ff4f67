#include "service_halves.h"

#include "hook_library.h"
#include "service_folder.h"
#include "unique_handle.h"

namespace {

namespace exports = vorlix::hook::exports;

constexpr DWORD kPollIntervalMs = 50;

bool CompanionIsInstalled() {
  const std::wstring companion = ServiceFolderFile(std::wstring(exports::kCompanionFolder) + L"\\" +
                                                   exports::kServiceFileName);
  return exports::kIs64BitRole && ::GetFileAttributesW(companion.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// The companion keeps its quit event, named for the service that started it, open exactly as long
// as it runs; no other holder of any name counts.
bool CompanionRuns(DWORD serviceProcessId) {
  return static_cast<bool>(vorlix::win::UniqueEvent(
      ::OpenEventW(SYNCHRONIZE, FALSE, vorlix::hook::CompanionQuitEventName(serviceProcessId).c_str())));
}

}  // namespace

bool OnlyThe64BitHalfRuns(DWORD serviceProcessId) {
  return serviceProcessId != 0 && CompanionIsInstalled() && !CompanionRuns(serviceProcessId);
}

// The service takes its messages from the moment it hooks, so waiting for it to be idle does not
// wait for its companion: that is watched here, by the companion's own event.
void AwaitCompanionOf(HANDLE service, DWORD serviceProcessId, DWORD timeoutMs) {
  if (!CompanionIsInstalled()) return;
  const ULONGLONG deadline = ::GetTickCount64() + timeoutMs;
  while (!CompanionRuns(serviceProcessId) && ::WaitForSingleObject(service, kPollIntervalMs) == WAIT_TIMEOUT &&
         ::GetTickCount64() < deadline) {
  }
}
