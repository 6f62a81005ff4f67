// Asks the system whether a full-screen program is in front whenever the foreground window changes
// and on a slow timer (the answer also changes without a new foreground window, a presentation
// starting say), and hands each answer to FullScreenPause. Runs on the service's thread, which
// takes its messages: the foreground event and the timer come through its queue.
#pragma once

#include <windows.h>

#include <functional>

#include "full_screen_pause.h"
#include "pause_state.h"

namespace vorlix::service {

using NotificationQuery = std::function<NotificationState()>;

// SHQueryUserNotificationState; "accepts notifications" when the system cannot say.
NotificationState AskSystemForNotificationState();

class FullScreenWatch {
 public:
  // One at a time per process: the system's callbacks carry no pointer of ours. Looks once at once.
  FullScreenWatch(PauseState& state, NotificationQuery query);
  FullScreenWatch(const FullScreenWatch&) = delete;
  FullScreenWatch& operator=(const FullScreenWatch&) = delete;
  ~FullScreenWatch();

  void Look();

 private:
  FullScreenPause pause_;
  NotificationQuery query_;
  HWINEVENTHOOK foregroundHook_ = nullptr;
  UINT_PTR timer_ = 0;
};

}  // namespace vorlix::service
