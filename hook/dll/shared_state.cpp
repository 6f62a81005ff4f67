#include "shared_state.h"

#include "library_entry.h"

namespace vorlix::hook::dll {
namespace {

// Eight bytes, the same layout for 32- and 64-bit builds. A window-manager handle such as a hook
// is a 32-bit value on 64-bit Windows too (sign-extended when widened), so it fits; no pointer may
// live here, since every process maps the section at its own address.
struct SharedHookState {
  std::uint32_t hookHandle;
  std::uint32_t installerProcessId;
};
static_assert(sizeof(SharedHookState) == 8);

// Initialised explicitly: an uninitialised variable would land in .bss and not be shared. The
// "shared" attribute has the linker mark .shr shared and writable; the build checks the flag
// (check_dll_layout.cmake).
SharedHookState sharedState __attribute__((section(".shr"), shared)) = {0, 0};

}  // namespace

HHOOK SharedHookHandle() {
  const auto stored = static_cast<std::int32_t>(sharedState.hookHandle);
  return reinterpret_cast<HHOOK>(static_cast<std::intptr_t>(stored));
}

std::uint32_t SharedInstallerProcessId() { return sharedState.installerProcessId; }

void SetSharedHookHandle(HHOOK hook) {
  sharedState.hookHandle = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(hook));
}

void SetSharedInstallerProcessId(std::uint32_t processId) { sharedState.installerProcessId = processId; }

}  // namespace vorlix::hook::dll

namespace vorlix::hook {

std::uint32_t InstallerProcessId() { return dll::SharedInstallerProcessId(); }

}  // namespace vorlix::hook
