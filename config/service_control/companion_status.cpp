#include "companion_status.h"

#include <vector>

#include "hook_library.h"
#include "machine_queries.h"
#include "kernel_objects.h"
#include "service_folder.h"

namespace {

namespace exports = vorlix::hook::exports;
using vorlix::hook::CompanionKind;

// What the service starts: the companions this installation carries and the system can run.
std::vector<CompanionKind> InstalledCompanions() {
  std::vector<CompanionKind> installed;
  for (const CompanionKind& kind :
       vorlix::hook::CompanionsToStart(exports::kRole, vorlix::hook::AskSystem(vorlix::hook::SystemMachineQueries()))) {
    const std::wstring program = ServiceFolderFile(std::wstring(kind.folder) + L"\\" + exports::kServiceFileName);
    if (::GetFileAttributesW(program.c_str()) != INVALID_FILE_ATTRIBUTES) installed.push_back(kind);
  }
  return installed;
}

// A companion keeps its quit event, named for the service that started it, open exactly as long
// as it runs; no other holder of any name counts.
bool CompanionRuns(DWORD serviceProcessId, const CompanionKind& kind) {
  const std::wstring name = vorlix::hook::CompanionQuitEventName(serviceProcessId, kind);
  return static_cast<bool>(vorlix::win::UniqueEvent::Open(name.c_str(), SYNCHRONIZE));
}

bool AllRun(DWORD serviceProcessId, const std::vector<CompanionKind>& companions) {
  for (const CompanionKind& kind : companions) {
    if (!CompanionRuns(serviceProcessId, kind)) return false;
  }
  return true;
}

}  // namespace

bool OnlyThe64BitHalfRuns(DWORD serviceProcessId) {
  return serviceProcessId != 0 && !AllRun(serviceProcessId, InstalledCompanions());
}

RunningCompanions CompanionsOf(DWORD serviceProcessId) {
  RunningCompanions running;
  for (const CompanionKind& kind : InstalledCompanions()) {
    const bool runs = serviceProcessId != 0 && CompanionRuns(serviceProcessId, kind);
    (kind.machine == exports::Machine::kX64 ? running.x64 : running.x86) = runs;
    running.all = running.all && runs;
  }
  return running;
}

// The service takes its messages from the moment it hooks, so waiting for it to be idle does not
// wait for its companions: they are watched here, by their own events.
void AwaitCompanionOf(const vorlix::win::UniqueProcess& service, DWORD serviceProcessId, DWORD timeoutMs) {
  const std::vector<CompanionKind> companions = InstalledCompanions();
  if (companions.empty()) return;
  const ULONGLONG deadline = ::GetTickCount64() + timeoutMs;
  while (!AllRun(serviceProcessId, companions) && !service.Wait(exports::kPollIntervalMs) &&
         ::GetTickCount64() < deadline) {
  }
}
