#include "pause_hot_key.h"

#include "hot_key_setting.h"

namespace vorlix::service {
namespace {

// A thread's hotkey ids are its own: one is all the service takes.
constexpr int kPauseHotKeyId = 1;

}  // namespace

PauseHotKey::PauseHotKey(std::uint32_t setting) {
  const std::optional<schema::HotKey> hotKey = schema::HotKeyFromSetting(setting);
  if (!hotKey) return;
  registered_ = ::RegisterHotKey(nullptr, kPauseHotKeyId, hotKey->modifiers, hotKey->virtualKey) != FALSE;
}

PauseHotKey::~PauseHotKey() {
  if (registered_) ::UnregisterHotKey(nullptr, kPauseHotKeyId);
}

bool PauseHotKey::Pressed(const MSG& message) const {
  return registered_ && message.hwnd == nullptr && message.message == WM_HOTKEY &&
         message.wParam == static_cast<WPARAM>(kPauseHotKeyId);
}

}  // namespace vorlix::service
