// Whether the window the target search started from is one the user sees under the cursor.
#pragma once

#include "platform.h"

namespace vorlix::hook {

// True when underCursor (what WindowFromPoint answered at pt) lies behind a disabled top-level
// window there, such as a frame disabled by its modal dialog: WindowFromPoint retrieves no disabled
// window and answers what lies behind it, which the user does not see under the cursor. Asked only
// where it decides something: when underCursor lies outside the top-level window of the message
// window, which is where the system delivers the turn itself.
bool LiesBehindADisabledWindow(platform::Point pt, platform::Window underCursor, platform::Window messageWindow);

}  // namespace vorlix::hook
