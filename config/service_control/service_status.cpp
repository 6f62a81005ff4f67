#include "service_status.h"

#include "hook_exports.h"
#include "resource.h"
#include "companion_machines.h"
#include "companion_status.h"
#include "system_function.h"

namespace {

UINT Arm64StatusId(vorlix::hook::Arm64Served served) {
  using vorlix::hook::Arm64Served;
  switch (served) {
    case Arm64Served::kArm64X64X86: return IDS_STATUS_RUNNING_ARM64_X64_X86;
    case Arm64Served::kArm64X86: return IDS_STATUS_RUNNING_ARM64_X86;
    case Arm64Served::kArm64: return IDS_STATUS_RUNNING_ARM64;
    case Arm64Served::kArm64X64Only: return IDS_STATUS_RUNNING_ARM64_X64_ONLY;
    case Arm64Served::kArm64X86Only: return IDS_STATUS_RUNNING_ARM64_X86_ONLY;
    case Arm64Served::kArm64Only: break;
  }
  return IDS_STATUS_RUNNING_ARM64_ONLY;
}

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
  return Arm64StatusId(vorlix::hook::Arm64ServedBy(running.x64, running.x86, running.all));
}
