// Data the library keeps per process from its attach to its detach.
#pragma once

#include <cstdint>

#include "platform.h"

namespace vorlix::hook {

// GetCurrentProcessId at attach: the installer test and the foreground rule compare with it.
extern std::uint32_t ownProcessId;

// The user's settings as this process sees them: filled once by the settings load (settings_store)
// and kept for the life of the library in the process.
struct ProcessSettings {
  bool needLoad = true;
  bool processActive = true;
  bool transferFocus = true;
  bool requireForegroundWindow = true;
  bool requireWheelableWindow = false;
  bool horizontalWheel = true;
  platform::Char modulePath[platform::kModulePathChars] = {};
  platform::Char moduleName[platform::kModulePathChars] = {};
};

// The switch fields are written only during the load and read afterwards without a lock.
extern ProcessSettings processSettings;

// Guards the one-time settings load, and every class-list match that searches a list's entries one
// by one (a list without its index: the load has not built it yet, or found no memory for it).
inline constexpr platform::LockId settingsLock = platform::LockId::settings;

}  // namespace vorlix::hook
