// The pause hotkey, held by the service's thread for its life: WM_HOTKEY comes to the thread's
// queue and toggles the pause. A key another program holds is left to it; the service goes on
// without one (the Options page refuses such a key when it is chosen).
#pragma once

#include <windows.h>

#include <cstdint>

namespace vorlix::service {

class PauseHotKey {
 public:
  // setting: the stored value (common/hot_key_setting.h); 0 takes none.
  explicit PauseHotKey(std::uint32_t setting);
  PauseHotKey(const PauseHotKey&) = delete;
  PauseHotKey& operator=(const PauseHotKey&) = delete;
  ~PauseHotKey();

  bool registered() const { return registered_; }
  // Whether this thread message is a press of our hotkey.
  bool Pressed(const MSG& message) const;

 private:
  bool registered_ = false;
};

}  // namespace vorlix::service
