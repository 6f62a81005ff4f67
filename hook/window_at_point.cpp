#include "window_at_point.h"

namespace vorlix::hook {

bool LiesBehindADisabledWindow(platform::Point pt, platform::Window underCursor, platform::Window messageWindow) {
  if (underCursor == platform::kNoWindow) return false;
  // Inside the message window's own top-level window the turn stays where the system sends it. Under
  // pointer routing the message window is the window under the cursor: no root needs asking.
  if (underCursor == messageWindow) return false;
  if (platform::RootOf(underCursor) == platform::RootOf(messageWindow)) return false;
  // The top-level window at the point, disabled ones included, tells whether WindowFromPoint passed
  // one over. Over the bare desktop it is the desktop window, which is enabled.
  const platform::Window top = platform::TopLevelAt(pt);
  return top != platform::kNoWindow && !platform::IsEnabled(top);
}

}  // namespace vorlix::hook
