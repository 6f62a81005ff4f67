// Whether the user's service pauses Vorlix. Whoever pauses or resumes (the notification-area
// menu, the hotkey, the full-screen watch) sets it; whoever shows or carries the state (the icon's
// tooltip, the hook library's shared section, the companion) listens. One per service, used on
// its thread only.
#pragma once

#include <functional>
#include <vector>

namespace vorlix::service {

class PauseState {
 public:
  using Listener = std::function<void(bool paused)>;

  bool paused() const { return paused_; }
  // Tells every listener, in the order they came, when the state changes; nothing otherwise.
  void Set(bool paused);
  void Toggle() { Set(!paused_); }
  void Listen(Listener listener) { listeners_.push_back(std::move(listener)); }

 private:
  bool paused_ = false;  // a new service always starts running
  std::vector<Listener> listeners_;
};

}  // namespace vorlix::service
