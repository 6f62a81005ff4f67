#include "own_quit_event.h"

namespace vorlix::service {

win::UniqueEvent CreateOwnQuitEvent() {
  win::UniqueEvent event(CreateEventW(nullptr, TRUE, FALSE, OwnQuitEventName(GetCurrentProcessId()).c_str()));
  // Someone else made it (a process that had our id before us, or a tool), and whatever it holds
  // was never a request to this service: nobody can have asked it to stop before it ran.
  if (event && GetLastError() == ERROR_ALREADY_EXISTS) ResetEvent(event.get());
  return event;
}

}  // namespace vorlix::service
