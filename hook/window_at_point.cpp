#include "window_at_point.h"

namespace vorlix::hook {

platform::Window WindowUserPointsAt(platform::Point pt) {
  const platform::Window w = platform::WindowAt(pt);
  if (w == platform::kNoWindow) return w;
  // The top-level window at the point, disabled ones included, tells whether WindowFromPoint passed
  // one over. Over the bare desktop it is the desktop window, which is enabled.
  const platform::Window top = platform::TopLevelAt(pt);
  if (top != platform::kNoWindow && !platform::IsEnabled(top)) return platform::kNoWindow;
  return w;
}

}  // namespace vorlix::hook
