// Data the library keeps per process from its attach to its detach.
#pragma once

#include <cstdint>

#include "platform.h"

namespace vorlix::hook {

// GetCurrentProcessId at attach: the installer test and the foreground rule compare with it.
extern std::uint32_t ownProcessId;

// The user's settings as this process sees them: filled by the settings load (settings_store) at the
// first turn and again whenever the settings generation moves on.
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

// The current set's (settings_set): its fields are written only while it is built, before it becomes
// current, and read without a lock.
ProcessSettings& CurrentSettings();

// Guards the one-time settings load, and every class-list match that searches a list's entries one
// by one (a list without its index: the load has not built it yet, or found no memory for it).
inline constexpr platform::LockId settingsLock = platform::LockId::settings;

}  // namespace vorlix::hook
