// Where the target search starts: the window the user points at.
#pragma once

#include "platform.h"

namespace vorlix::hook {

// WindowFromPoint, or none where the point lies over a disabled top-level window (a frame disabled
// by its modal dialog): WindowFromPoint retrieves no disabled window and answers what lies behind
// it, a window the user does not see under the cursor.
platform::Window WindowUserPointsAt(platform::Point pt);

}  // namespace vorlix::hook
