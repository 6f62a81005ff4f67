// The wheel hook procedure and the target search it runs for every wheel message.
#pragma once

#include <cstdint>

#include "class_list.h"
#include "library_entry.h"
#include "platform.h"

namespace vorlix::hook {

struct WheelTarget {
  platform::Window target = platform::kNoWindow;
  platform::Window underCursor = platform::kNoWindow;
  bool blocked = false;  // the candidate lay inside an auto-suggest drop-down
  // The cursor is over a modern input site (or inside its host): no post reaches it, so the turn is
  // the system's to deliver, where the system delivers it into the site's top-level window.
  bool leftToSystem = false;
  platform::Window site = platform::kNoWindow;  // the modern window that leaves it to the system
  WindowClass targetClass{platform::kNoWindow};  // the target's class name, once read
};

WheelTarget FindWheelTarget(platform::Point pt);
std::uint32_t KeyStateBits(const std::uint8_t (&keys)[256]);

}  // namespace vorlix::hook
