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

// Read from the start-up information rather than GetStdHandle: Wine clears the standard handles of
// a program without a console, but reports what its starter handed it.
CompanionPauseFollower CompanionPauseFollower::FromStarter(const hook::HookLibrary& library) {
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  ::GetStartupInfoW(&startup);
  const auto handed = [](HANDLE h) { return h != nullptr && h != INVALID_HANDLE_VALUE; };
  if (!(startup.dwFlags & STARTF_USESTDHANDLES) || !handed(startup.hStdInput) || !handed(startup.hStdOutput)) {
    return CompanionPauseFollower(library, win::UniqueEvent(), win::UniqueEvent());
  }
  return CompanionPauseFollower(library, win::UniqueEvent(startup.hStdInput), win::UniqueEvent(startup.hStdOutput));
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
