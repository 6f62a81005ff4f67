// The pause hotkey as the settings store it (a hotkey control's value: the virtual-key code in the
// low byte, HOTKEYF_ bits in the next) and as RegisterHotKey takes it. Portable.
#pragma once

#include <cstdint>
#include <optional>

namespace vorlix::service {

struct HotKey {
  std::uint32_t modifiers;   // MOD_ bits, MOD_NOREPEAT among them
  std::uint32_t virtualKey;
};

// None for 0, for a value without a key, and for one with bits no hotkey control sets.
std::optional<HotKey> HotKeyFromSetting(std::uint32_t setting);

}  // namespace vorlix::service
