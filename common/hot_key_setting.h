// The pause hotkey as the settings store it (a hotkey control's value: the virtual-key code in the
// low byte, HOTKEYF_ bits in the next) and as RegisterHotKey takes it. Portable: the service
// registers it, the Options page asks whether another program holds it.
#pragma once

#include <cstdint>
#include <optional>

namespace vorlix::schema {

struct HotKey {
  std::uint32_t modifiers;   // MOD_ bits, MOD_NOREPEAT among them
  std::uint32_t virtualKey;
};

namespace hot_key_detail {

struct ModifierBit {
  std::uint32_t hotKeyFlag;  // HOTKEYF_
  std::uint32_t modifier;    // MOD_
};
inline constexpr ModifierBit kModifierBits[] = {
    {0x01, 0x0004},  // HOTKEYF_SHIFT -> MOD_SHIFT
    {0x02, 0x0002},  // HOTKEYF_CONTROL -> MOD_CONTROL
    {0x04, 0x0001},  // HOTKEYF_ALT -> MOD_ALT
};
// HOTKEYF_EXT only says the key is an extended one; the virtual-key code already tells them apart.
inline constexpr std::uint32_t kHotKeyFlagsKnown = 0x0F;
// A key held down would otherwise toggle the pause again with every repeat.
inline constexpr std::uint32_t kModNoRepeat = 0x4000;

}  // namespace hot_key_detail

inline std::uint32_t HotKeyVirtualKey(std::uint32_t setting) { return setting & 0xFF; }
inline std::uint32_t HotKeyFlags(std::uint32_t setting) { return (setting >> 8) & 0xFF; }

// The MOD_ bits (MOD_SHIFT, MOD_CONTROL, MOD_ALT) of a setting's HOTKEYF_ bits.
inline std::uint32_t HotKeyModifiers(std::uint32_t setting) {
  std::uint32_t modifiers = 0;
  for (const hot_key_detail::ModifierBit& bit : hot_key_detail::kModifierBits) {
    if (HotKeyFlags(setting) & bit.hotKeyFlag) modifiers |= bit.modifier;
  }
  return modifiers;
}

// What the service registers: none for 0, for a value without a key, and for one with bits no
// hotkey control sets.
inline std::optional<HotKey> HotKeyFromSetting(std::uint32_t setting) {
  if (HotKeyVirtualKey(setting) == 0 || (setting >> 16) != 0 ||
      (HotKeyFlags(setting) & ~hot_key_detail::kHotKeyFlagsKnown) != 0) {
    return std::nullopt;
  }
  return HotKey{hot_key_detail::kModNoRepeat | HotKeyModifiers(setting), HotKeyVirtualKey(setting)};
}

}  // namespace vorlix::schema
