#include "pause_hotkey.h"

#include <commctrl.h>

#include <iterator>

#include "hot_key_setting.h"
#include "resource.h"
#include "string_resource.h"

namespace pause_hotkey {

namespace {

// The id this thread registers the test under; a hotkey id of a thread is its own, so it meets no
// other program's.
constexpr int kProbeId = 0xB35C;

BYTE HotKeyFlagsOf(DWORD value) { return static_cast<BYTE>(vorlix::schema::HotKeyFlags(value)); }

}  // namespace

UINT ModifiersOf(DWORD value) { return vorlix::schema::HotKeyModifiers(value); }

UINT VirtualKeyOf(DWORD value) { return vorlix::schema::HotKeyVirtualKey(value); }

bool IsFree(DWORD value) {
  if (VirtualKeyOf(value) == 0) return true;
  if (!::RegisterHotKey(nullptr, kProbeId, ModifiersOf(value), VirtualKeyOf(value))) return false;
  ::UnregisterHotKey(nullptr, kProbeId);
  return true;
}

std::wstring NameOf(DWORD value) {
  const BYTE flags = HotKeyFlagsOf(value);
  std::wstring name;
  if ((flags & HOTKEYF_CONTROL) != 0) name += LoadResourceString(IDS_HOTKEY_CTRL);
  if ((flags & HOTKEYF_SHIFT) != 0) name += LoadResourceString(IDS_HOTKEY_SHIFT);
  if ((flags & HOTKEYF_ALT) != 0) name += LoadResourceString(IDS_HOTKEY_ALT);
  const UINT key = VirtualKeyOf(value);
  // The keyboard layout's own name of the key; the extended bit tells, say, the arrow keys from
  // the number pad's.
  LONG scanCode = static_cast<LONG>(::MapVirtualKeyW(key, MAPVK_VK_TO_VSC)) << 16;
  if ((flags & HOTKEYF_EXT) != 0) scanCode |= 1L << 24;
  wchar_t keyName[64] = {};
  if (scanCode != 0 && ::GetKeyNameTextW(scanCode, keyName, static_cast<int>(std::size(keyName))) > 0) {
    name += keyName;
  } else {
    wchar_t code[8] = {};
    ::wsprintfW(code, L"0x%02X", key);
    name += code;
  }
  return name;
}

}  // namespace pause_hotkey
