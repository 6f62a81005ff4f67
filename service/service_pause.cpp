#include "service_pause.h"

namespace vorlix::service {

ServicePause::ServicePause(PauseState& state, const hook::HookLibrary& library, const ServiceSettings& settings,
                           NotificationQuery query)
    : state_(state), hotKey_(settings.pauseHotKey) {
  // The library and the signal outlive every change: both belong to the service, which ends last.
  state_.Listen([&library, this](bool paused) {
    library.SetPaused(paused);
    companionSignal_.Set(paused);
  });
  if (settings.pauseInFullScreen) fullScreenWatch_.emplace(state_, std::move(query));
}

bool ServicePause::Offer(const MSG& message) {
  if (!hotKey_.Pressed(message)) return false;
  state_.Toggle();
  return true;
}

}  // namespace vorlix::service
