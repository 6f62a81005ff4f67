// The cursor point of a turn in the coordinates of the window it is posted to. The hook record gives
// it in the coordinate space of the hook's thread; a window of another DPI awareness (a DPI-unaware
// program beside a per-monitor-aware one, on a monitor scaled to 150%) sees the screen scaled
// otherwise, and the system rescales only what it delivers itself, not a post.
#pragma once

#include "platform.h"

namespace vorlix::hook {

platform::Point PointInWindowCoordinates(platform::Window target, platform::Point pt);

}  // namespace vorlix::hook
