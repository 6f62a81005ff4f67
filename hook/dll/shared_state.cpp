#include "shared_state.h"

#include "library_entry.h"
#include "shared_hook_state.h"

namespace vorlix::hook::dll {
namespace {

// Initialised explicitly: an uninitialised variable would land in .bss and not be shared. The
// "shared" attribute has the linker mark .shr shared and writable; clang ignores it, and the
// arm64 preset's link marks the section instead (CMakeLists.txt). The build checks the flag
// (check_dll_layout.cmake).
#if defined(__clang__)
SharedHookState sharedState __attribute__((section(".shr"))) = {0, 0, 0, 0, 0, 0};
#else
SharedHookState sharedState __attribute__((section(".shr"), shared)) = {0, 0, 0, 0, 0, 0};
#endif

}  // namespace

HHOOK SharedHookHandle() {
  const auto stored = static_cast<std::int32_t>(sharedState.hookHandle);
  return reinterpret_cast<HHOOK>(static_cast<std::intptr_t>(stored));
}

std::uint32_t SharedInstallerProcessId() { return sharedState.installerProcessId; }

std::uint64_t SharedInstallerCreationTime() {
  return (std::uint64_t{sharedState.installerCreatedHigh} << 32) | sharedState.installerCreatedLow;
}

void SetSharedHookHandle(HHOOK hook) {
  sharedState.hookHandle = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(hook));
}

void SetSharedInstaller(std::uint32_t processId, std::uint64_t creationTime) {
  // The time first: a reader that sees the new id must not pair it with the old time.
  sharedState.installerCreatedLow = static_cast<std::uint32_t>(creationTime);
  sharedState.installerCreatedHigh = static_cast<std::uint32_t>(creationTime >> 32);
  sharedState.installerProcessId = processId;
}

// The pause and the generation are aligned 32-bit words, read and written whole: a relaxed atomic
// access is the plain load or store of the machine, and keeps the compiler from keeping a copy of
// another process's field.
bool SharedPaused() { return __atomic_load_n(&sharedState.paused, __ATOMIC_RELAXED) != 0; }

void SetSharedPaused(bool paused) { __atomic_store_n(&sharedState.paused, paused ? 1u : 0u, __ATOMIC_RELAXED); }

std::uint32_t SharedSettingsGeneration() {
  return __atomic_load_n(&sharedState.settingsGeneration, __ATOMIC_RELAXED);
}

void AdvanceSharedSettingsGeneration() {
  InterlockedIncrement(reinterpret_cast<volatile LONG*>(&sharedState.settingsGeneration));
}

}  // namespace vorlix::hook::dll

namespace vorlix::hook {

std::uint32_t InstallerProcessId() { return dll::SharedInstallerProcessId(); }
bool ServicePaused() { return dll::SharedPaused(); }
std::uint32_t SettingsGeneration() { return dll::SharedSettingsGeneration(); }

}  // namespace vorlix::hook
