// The automatic pause while a full-screen program is in front: what the system's notification
// state means for it, and the decision on each answer. Portable: the Windows watch
// (full_screen_watch.h) asks the system and hands the answers in.
#pragma once

#include "pause_state.h"

namespace vorlix::service {

// SHQueryUserNotificationState's answers, under names of our own (shellapi.h's are an enum there).
enum class NotificationState : int {
  notPresent = 1,
  busy = 2,                   // a full-screen program runs
  runningD3dFullScreen = 3,   // a full-screen Direct3D program runs
  presentationMode = 4,
  acceptsNotifications = 5,
  quietTime = 6,
  app = 7,
};

// Whether the answer says a full-screen program is in front of the user.
bool FullScreenInFront(NotificationState state);

// Pauses when a full-screen program comes to the front and resumes when it goes, but resumes only a
// pause it made itself: one the user chose, before or during the full-screen program, stays. It
// acts on changes of the answer only, so a user who resumes while the program is still in front is
// not overruled by the next look.
class FullScreenPause {
 public:
  explicit FullScreenPause(PauseState& state);
  FullScreenPause(const FullScreenPause&) = delete;
  FullScreenPause& operator=(const FullScreenPause&) = delete;

  void Observe(NotificationState state);

 private:
  void SetOurs(bool paused);

  PauseState& state_;
  bool fullScreen_ = false;
  bool pausedByUs_ = false;
  bool setting_ = false;  // the change the listener hears is our own
};

}  // namespace vorlix::service
