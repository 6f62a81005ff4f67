#include "service_status.h"

#include "hook_exports.h"
#include "resource.h"
#include "companion_status.h"
#include "system_function.h"

namespace {

// An ARM64 installation names every kind of program it serves: its own, and those of the
// companions that run. "only" when a companion that the system could run is missing.
struct Arm64Status {
  bool x64;
  bool x86;
  bool all;
  UINT id;
};
constexpr Arm64Status kArm64Statuses[] = {
    {true, true, true, IDS_STATUS_RUNNING_ARM64_X64_X86},
    {false, true, true, IDS_STATUS_RUNNING_ARM64_X86},
    {false, false, true, IDS_STATUS_RUNNING_ARM64},
    {true, false, false, IDS_STATUS_RUNNING_ARM64_X64_ONLY},
    {false, true, false, IDS_STATUS_RUNNING_ARM64_X86_ONLY},
    {false, false, false, IDS_STATUS_RUNNING_ARM64_ONLY},
};

// The pause lies in the shared state of the library the service controller has loaded from this
// program's folder, the one the service runs with. A library without the export pauses nothing.
bool ServicePaused() {
  const HMODULE library = ::GetModuleHandleW(vorlix::hook::exports::kLibraryFileName);
  if (library == nullptr) return false;
  const auto isPaused = vorlix::win::ExportedFunction<vorlix::hook::exports::IsPausedFn>(
      library, vorlix::hook::exports::kIsPausedName);
  return isPaused != nullptr && isPaused();
}

}  // namespace

UINT RunningStatusId(DWORD serviceProcessId) {
  if (ServicePaused()) return IDS_STATUS_PAUSED;
  if (vorlix::hook::exports::kRole != vorlix::hook::exports::Machine::kArm64 || serviceProcessId == 0) {
    return OnlyThe64BitHalfRuns(serviceProcessId) ? IDS_STATUS_RUNNING_64_ONLY : IDS_STATUS_RUNNING;
  }
  const RunningCompanions running = CompanionsOf(serviceProcessId);
  for (const Arm64Status& status : kArm64Statuses) {
    if (status.x64 == running.x64 && status.x86 == running.x86 && status.all == running.all) return status.id;
  }
  // x64 without x86 on a system that runs both carries no "only" of its own.
  return IDS_STATUS_RUNNING_ARM64_X64_ONLY;
}
