#include "full_screen_pause.h"

namespace vorlix::service {

bool FullScreenInFront(NotificationState state) {
  return state == NotificationState::busy || state == NotificationState::runningD3dFullScreen ||
         state == NotificationState::presentationMode;
}

FullScreenPause::FullScreenPause(PauseState& state) : state_(state) {
  // Whoever else pauses or resumes takes the pause over: its end is no longer ours to undo.
  state_.Listen([this](bool) {
    if (!setting_) pausedByUs_ = false;
  });
}

void FullScreenPause::Observe(NotificationState state) {
  const bool fullScreen = FullScreenInFront(state);
  if (fullScreen == fullScreen_) return;
  fullScreen_ = fullScreen;
  if (fullScreen) {
    if (state_.paused()) return;
    SetOurs(true);
    pausedByUs_ = true;
  } else if (pausedByUs_) {
    pausedByUs_ = false;
    SetOurs(false);
  }
}

void FullScreenPause::SetOurs(bool paused) {
  setting_ = true;
  state_.Set(paused);
  setting_ = false;
}

}  // namespace vorlix::service
