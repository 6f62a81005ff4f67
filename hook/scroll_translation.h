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

// True when w's class is in TranslateClasses: the commands have then been posted (perhaps none).
bool TranslateToScroll(const platform::MouseRecord& record, platform::Window w);
bool TranslateToScroll(const platform::MouseRecord& record, WindowClass& w);
// True when a vertical or a horizontal child scroll bar was chosen for the cursor position.
bool FindChildScrollBars(platform::Window w, std::int32_t x, std::int32_t y, ChildScrollBars& bars);

}  // namespace vorlix::hook
