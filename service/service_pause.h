// Everything the service the user starts does about the pause: the state carried into its copy of
// the library and to its companions, the hotkey, the full-screen watch. Made before the companions
// start (they take the signal); installing the hook clears the library's pause, so the service
// writes a pause taken meanwhile into it again once its hook is in.
#pragma once

#include <windows.h>

#include <optional>

#include "companion_pause.h"
#include "full_screen_watch.h"
#include "hook_library.h"
#include "pause_hot_key.h"
#include "pause_state.h"
#include "service_settings.h"

namespace vorlix::service {

class ServicePause {
 public:
  ServicePause(PauseState& state, const hook::HookLibrary& library, const ServiceSettings& settings,
               NotificationQuery query = &AskSystemForNotificationState);
  ServicePause(const ServicePause&) = delete;
  ServicePause& operator=(const ServicePause&) = delete;

  const CompanionPauseSignal& companionSignal() const { return companionSignal_; }
  // Offered every thread message while the service waits: true when it was the hotkey's.
  bool Offer(const MSG& message);

 private:
  PauseState& state_;
  CompanionPauseSignal companionSignal_;
  PauseHotKey hotKey_;
  std::optional<FullScreenWatch> fullScreenWatch_;
};

}  // namespace vorlix::service
