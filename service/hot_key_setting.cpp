#include "hot_key_setting.h"

namespace vorlix::service {
namespace {

struct ModifierBit {
  std::uint32_t hotKeyFlag;  // HOTKEYF_
  std::uint32_t modifier;    // MOD_
};
constexpr ModifierBit kModifierBits[] = {
    {0x01, 0x0004},  // HOTKEYF_SHIFT -> MOD_SHIFT
    {0x02, 0x0002},  // HOTKEYF_CONTROL -> MOD_CONTROL
    {0x04, 0x0001},  // HOTKEYF_ALT -> MOD_ALT
};
// HOTKEYF_EXT only says the key is an extended one; the virtual-key code already tells them apart.
constexpr std::uint32_t kHotKeyFlagsKnown = 0x0F;
// A key held down would otherwise toggle the pause again with every repeat.
constexpr std::uint32_t kModNoRepeat = 0x4000;

}  // namespace

std::optional<HotKey> HotKeyFromSetting(std::uint32_t setting) {
  const std::uint32_t virtualKey = setting & 0xFF;
  const std::uint32_t flags = (setting >> 8) & 0xFF;
  if (virtualKey == 0 || (setting >> 16) != 0 || (flags & ~kHotKeyFlagsKnown) != 0) return std::nullopt;
  std::uint32_t modifiers = kModNoRepeat;
  for (const ModifierBit& bit : kModifierBits) {
    if (flags & bit.hotKeyFlag) modifiers |= bit.modifier;
  }
  return HotKey{modifiers, virtualKey};
}

}  // namespace vorlix::service
