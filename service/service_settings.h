// The settings the wheel service itself acts on, read once when it starts: the configuration
// program's Apply restarts the service, so a running one never needs to read them again.
#pragma once

#include <cstdint>

namespace vorlix::service {

struct ServiceSettings {
  bool showNotificationIcon;
  bool pauseInFullScreen;
  // As a hotkey control reports it (virtual-key code in the low byte, HOTKEYF_ bits in the next);
  // 0 for none.
  std::uint32_t pauseHotKey;
};

// A missing value, or one of another type or size, reads as its default.
ServiceSettings ReadServiceSettings();

}  // namespace vorlix::service
