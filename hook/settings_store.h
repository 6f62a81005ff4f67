// The user's settings as this process sees them: read from the registry once, at the first wheel
// message the hook handles here, and kept for the life of the library in the process.
#pragma once

#include <cstdint>

#include "platform.h"

namespace vorlix::hook {

using platform::Char;

struct ProcessSettings {
  bool needLoad = true;
  bool processActive = true;
  bool transferFocus = true;
  bool requireForegroundWindow = true;
  bool requireWheelableWindow = false;
  bool horizontalWheel = true;
  Char modulePath[platform::kModulePathChars] = {};
  Char moduleName[platform::kModulePathChars] = {};
};

// The switch fields are written only during the load and read afterwards without a lock.
extern ProcessSettings processSettings;

inline constexpr platform::LockId settingsLock = platform::LockId::settings;

// Loads the settings the first time it is called in this process; returns processActive.
bool LoadSettingsOnce();
// Back to the initial values, as at the library's attach to a process.
void ResetProcessSettings();
// False in the process that installed the hook; otherwise LoadSettingsOnce.
bool IsHookActiveHere();
// Adds one class rule to the lists its flag word names.
void DistributeRule(const Char* name, std::uint32_t flags);

}  // namespace vorlix::hook
