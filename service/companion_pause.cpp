#include "companion_pause.h"

namespace vorlix::service {

CompanionPauseSignal::CompanionPauseSignal()
    : paused_(win::UniqueEvent::Create(nullptr, win::EventReset::kManual)),
      running_(win::UniqueEvent::Create(nullptr, win::EventReset::kManual)) {
  running_.Set();  // a new service starts running
}

// The old state's event is cleared first: a companion woken by the new one then reads the new
// state from the paused event, whichever moment it looks.
void CompanionPauseSignal::Set(bool paused) const {
  if (paused) {
    running_.Reset();
    paused_.Set();
  } else {
    paused_.Reset();
    running_.Set();
  }
}

CompanionPauseFollower CompanionPauseFollower::FromStarter(const hook::HookLibrary& library) {
  const HANDLE paused = ::GetStdHandle(STD_INPUT_HANDLE);
  const HANDLE running = ::GetStdHandle(STD_OUTPUT_HANDLE);
  // GetStdHandle's failure value is no handle to close.
  const auto handed = [](HANDLE h) { return h != nullptr && h != INVALID_HANDLE_VALUE; };
  if (!handed(paused) || !handed(running)) return CompanionPauseFollower(library, win::UniqueEvent(), win::UniqueEvent());
  // The handles are ours now: nothing may write to or close them as standard handles.
  ::SetStdHandle(STD_INPUT_HANDLE, nullptr);
  ::SetStdHandle(STD_OUTPUT_HANDLE, nullptr);
  return CompanionPauseFollower(library, win::UniqueEvent(paused), win::UniqueEvent(running));
}

HANDLE CompanionPauseFollower::changeSignal() const {
  if (!paused_ || !running_) return nullptr;
  return followed_ ? running_.get() : paused_.get();
}

void CompanionPauseFollower::Follow() {
  if (!paused_ || !running_) return;
  followed_ = paused_.IsSignalled();
  library_->SetPaused(followed_);
}

}  // namespace vorlix::service
