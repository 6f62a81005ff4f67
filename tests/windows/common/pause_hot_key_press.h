// The pause hotkey of the tests that pause a running service as its user does: stored before the
// service starts (it reads the key once, at start), then pressed.
#pragma once

#include <windows.h>

namespace vorlix::testing {

// Ctrl+Alt+F12 as a hotkey control reports it: HOTKEYF_CONTROL | HOTKEYF_ALT above VK_F12.
inline constexpr DWORD kPauseHotKey = (0x06u << 8) | VK_F12;

// Ctrl+Alt+F12 down and up again, through the system's input queue.
inline bool PressPauseHotKey() {
  const WORD keys[] = {VK_CONTROL, VK_MENU, VK_F12};
  constexpr int kKeys = 3;
  INPUT input[2 * kKeys]{};
  for (int i = 0; i < kKeys; ++i) {
    INPUT& down = input[i];
    INPUT& up = input[2 * kKeys - 1 - i];
    down.type = up.type = INPUT_KEYBOARD;
    down.ki.wVk = up.ki.wVk = keys[i];
    up.ki.dwFlags = KEYEVENTF_KEYUP;
  }
  return SendInput(2 * kKeys, input, sizeof(INPUT)) == 2 * kKeys;
}

}  // namespace vorlix::testing
