#include "pause_state.h"

namespace vorlix::service {

void PauseState::Set(bool paused) {
  if (paused == paused_) return;
  paused_ = paused;
  for (const Listener& listener : listeners_) listener(paused_);
}

}  // namespace vorlix::service
