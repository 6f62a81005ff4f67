// The foreground rule and the ancestry it rests on: a turn may go to a window only when it lies in
// the program, the top-level window (an owned dialog or palette shares its owner's) and the MDI
// child of the window that was to receive the message. The top of a window's parent-and-owner chain
// is also the owner group within which the focus transfer keeps the focus.
#pragma once

#include "platform.h"

namespace vorlix::hook {

struct TopAndMdi {
  platform::Window top = platform::kNoWindow;
  platform::Window mdiChild = platform::kNoWindow;  // the outermost on the way up, or none
};

bool PassesForegroundRule(platform::Window w, platform::Window messageWindow);
TopAndMdi TopAndMdiChild(platform::Window x);

}  // namespace vorlix::hook
