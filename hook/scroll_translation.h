// Turns a wheel roll into scroll-bar commands for windows whose class asks for it. Turns smaller
// than a notch (high-resolution wheels, touchpads) add up per window, axis and direction.
#pragma once

#include <cstdint>

#include "class_list.h"
#include "platform.h"

namespace vorlix::hook {

struct ChildScrollBars {
  platform::Window vertical = platform::kNoWindow;
  platform::Window horizontal = platform::kNoWindow;
};

// Guards the carry of turns that did not add up to a whole command yet.
inline constexpr platform::LockId scrollCarryLock = platform::LockId::scrollCarry;

// Forgets the carry, as at the library's attach to a process.
void ResetScrollCarry();

enum class Translation {
  // w's class does not ask for it, w is left to the system, or a tilt finds no horizontal bar in w:
  // nothing happened
  notWanted,
  handled,     // the commands have been posted (perhaps none): the turn is w's, the focus may follow
  postFailed,  // w takes no post: nothing stays changed, the turn goes on as if not seen
};
Translation TranslateToScroll(const platform::MouseRecord& record, platform::Window w);
Translation TranslateToScroll(const platform::MouseRecord& record, WindowClass& w);
// True when a vertical or a horizontal child scroll bar was chosen for the cursor position.
bool FindChildScrollBars(platform::Window w, std::int32_t x, std::int32_t y, ChildScrollBars& bars);

}  // namespace vorlix::hook
