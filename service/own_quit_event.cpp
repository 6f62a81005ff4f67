#include "own_quit_event.h"

namespace vorlix::service {

win::UniqueEvent CreateOwnQuitEvent() {
  bool existed = false;
  win::UniqueEvent event =
      win::UniqueEvent::Create(OwnQuitEventName(GetCurrentProcessId()).c_str(), win::EventReset::kManual, &existed);
  // Someone else made it (a process that had our id before us, or a tool), and whatever it holds
  // was never a request to this service: nobody can have asked it to stop before it ran.
  if (event && existed) event.Reset();
  return event;
}

}  // namespace vorlix::service
