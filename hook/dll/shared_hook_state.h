// The layout of the hook library's shared section. A 64-bit and a 32-bit copy of the library
// describe the same record, so every field has a fixed width and none is a pointer (each process
// maps the section at its own address). A window-manager handle such as a hook is a 32-bit value
// on 64-bit Windows too (sign-extended when widened), so it fits.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vorlix::hook::dll {

struct SharedHookState {
  std::uint32_t hookHandle;
  std::uint32_t installerProcessId;
  // The installer's creation time (FILETIME halves): an id alone may name a later process that
  // got the id after the installer died. Two halves, since a 64-bit field aligns differently in
  // the two bitnesses.
  std::uint32_t installerCreatedLow;
  std::uint32_t installerCreatedHigh;
  // Nonzero while the service pauses Vorlix: every copy of the library passes turns on untouched.
  std::uint32_t paused;
  // Advanced whenever the settings change; a copy that has read an older generation reads the
  // settings again.
  std::uint32_t settingsGeneration;
};
static_assert(sizeof(SharedHookState) == 24);
static_assert(offsetof(SharedHookState, installerProcessId) == 4);
static_assert(offsetof(SharedHookState, installerCreatedLow) == 8);
static_assert(offsetof(SharedHookState, installerCreatedHigh) == 12);
static_assert(offsetof(SharedHookState, paused) == 16);
static_assert(offsetof(SharedHookState, settingsGeneration) == 20);

// The section's name in the library file; the build checks that it is marked shared.
inline constexpr char kSharedSectionName[] = ".shr";

}  // namespace vorlix::hook::dll
