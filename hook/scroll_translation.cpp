#include "scroll_translation.h"

#include <cstdint>
#include <limits>

#include "class_list.h"
#include "scoped_lock.h"

namespace vorlix::hook {

namespace {

constexpr std::uint64_t kNotch = 120;
constexpr std::uint32_t kDefaultStepsPerNotch = 3;  // lines, or characters for the horizontal wheel
constexpr std::uint64_t kMaxLineCommands = 20;
constexpr std::uint64_t kMaxPageCommands = 1;
constexpr const Char* kScrollBarClass = u"SCROLLBAR";

struct ScrollCommand {
  std::uint64_t count;
  WParam command;
};

struct ScrollMessage {
  std::uint32_t message;  // 0: the window has nothing to scroll along this axis
  platform::Window source;
};

// What is left of the last turns, in 120ths of a command, for one window, axis and direction.
struct ScrollCarry {
  platform::Window target = platform::kNoWindow;
  bool horizontal = false;
  bool forward = false;
  std::uint64_t remainder = 0;
};
ScrollCarry carry;  // guarded by scrollCarryLock

ScrollCarry CarryNow();
void PutCarryBack(const ScrollCarry& before);
ScrollCommand CommandFor(const platform::MouseRecord& record, platform::Window w);
ScrollMessage MessageFor(const platform::MouseRecord& record, platform::Window w);

}  // namespace

void ResetScrollCarry() { carry = ScrollCarry{}; }

Translation TranslateToScroll(const platform::MouseRecord& record, platform::Window w) {
  WindowClass windowClass(w);
  return TranslateToScroll(record, windowClass);
}

Translation TranslateToScroll(const platform::MouseRecord& record, WindowClass& windowClass) {
  if (!WindowMatches(TranslateClasses(), windowClass)) return Translation::notWanted;
  // Asked only after a rule matched: a user's rule cannot make a modern window take posted scrolls.
  if (WindowMatches(ModernInputSiteClasses(), windowClass)) return Translation::notWanted;
  const platform::Window w = windowClass.window();
  const ScrollMessage message = MessageFor(record, w);
  // A tilt with no horizontal bar to move is not the translation's to take: it goes on as a wheel
  // message, which the window may scroll by itself or its default procedure passes to its parent.
  if (message.message == 0) return Translation::notWanted;
  const ScrollCarry carryBefore = CarryNow();
  const ScrollCommand command = CommandFor(record, w);
  const auto source = reinterpret_cast<LParam>(message.source);
  for (std::uint64_t i = 0; i < command.count; ++i) {
    if (platform::PostMessageTo(w, message.message, command.command, source)) continue;
    // A queue that fills up midway keeps the commands already in it: that part of the turn is done.
    if (i != 0) break;
    PutCarryBack(carryBefore);
    return Translation::postFailed;
  }
  return Translation::handled;
}

namespace {

// The choice among the bars of one orientation.
struct AxisChoice {
  platform::Window chosen = platform::kNoWindow;
  bool settled = false;  // a bar level with the cursor was found: later bars cannot beat it
};

void ConsiderBar(AxisChoice& axis, platform::Window bar, std::int32_t low, std::int32_t high, std::int32_t at,
                 std::int32_t lowest, std::int32_t highest);
bool QualifiesAsScrollBar(platform::Window child, std::uint32_t& style);

}  // namespace

bool FindChildScrollBars(platform::Window w, std::int32_t x, std::int32_t y, ChildScrollBars& bars) {
  AxisChoice vertical;
  AxisChoice horizontal;
  // Extremes over every qualifying bar seen so far, of either orientation.
  platform::Rect extremes{std::numeric_limits<std::int32_t>::max(), std::numeric_limits<std::int32_t>::max(),
                          std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::min()};
  for (platform::Window child = platform::FirstChildOf(w);
       child != platform::kNoWindow && !(vertical.settled && horizontal.settled);
       child = platform::NextSiblingOf(child)) {
    std::uint32_t style = 0;
    if (!QualifiesAsScrollBar(child, style)) continue;
    platform::Rect r{};
    // A bar whose rectangle cannot be read has no place to be compared with.
    if (!platform::WindowRect(child, r)) continue;
    if (r.left < extremes.left) extremes.left = r.left;
    if (r.right > extremes.right) extremes.right = r.right;
    if (r.top < extremes.top) extremes.top = r.top;
    if (r.bottom > extremes.bottom) extremes.bottom = r.bottom;
    if (style & platform::kSbsVert) {
      if (!vertical.settled) ConsiderBar(vertical, child, r.top, r.bottom, y, extremes.top, extremes.bottom);
    } else if (!horizontal.settled) {
      ConsiderBar(horizontal, child, r.left, r.right, x, extremes.left, extremes.right);
    }
  }
  bars.vertical = vertical.chosen;
  bars.horizontal = horizontal.chosen;
  return bars.vertical != platform::kNoWindow || bars.horizontal != platform::kNoWindow;
}

namespace {

// Adds a turn worth `amount` 120ths of a command to the carry and takes out the whole commands, at
// most `cap`; what is beyond the cap is dropped, as a whole notch beyond it is. Another window, axis
// or direction starts from nothing.
std::uint64_t TakeWholeCommands(platform::Window w, bool horizontal, bool forward, std::uint64_t amount,
                                std::uint64_t cap) {
  const ScopedLock lock(scrollCarryLock);
  if (carry.target != w || carry.horizontal != horizontal || carry.forward != forward) {
    carry = ScrollCarry{w, horizontal, forward, 0};
  }
  const std::uint64_t total = carry.remainder + amount;
  carry.remainder = total % kNotch;
  const std::uint64_t whole = total / kNotch;
  return whole < cap ? whole : cap;
}

ScrollCarry CarryNow() {
  const ScopedLock lock(scrollCarryLock);
  return carry;
}

void PutCarryBack(const ScrollCarry& before) {
  const ScopedLock lock(scrollCarryLock);
  carry = before;
}

ScrollCommand CommandFor(const platform::MouseRecord& record, platform::Window w) {
  const std::int32_t delta = record.wheelDelta;
  const bool forward = delta > 0;  // up, or right for the horizontal wheel
  const auto magnitude = static_cast<std::uint64_t>(delta < 0 ? -delta : delta);
  std::uint32_t steps = 0;
  if (record.horizontal) {
    if (!platform::WheelScrollChars(steps)) steps = kDefaultStepsPerNotch;
    // 64-bit product: a huge setting must hit the cap, not wrap around.
    return {TakeWholeCommands(w, true, forward, magnitude * steps, kMaxLineCommands),
            forward ? platform::kSbLineRight : platform::kSbLineLeft};
  }
  if (!platform::WheelScrollLines(steps)) steps = kDefaultStepsPerNotch;
  if (steps == platform::kWheelPageScroll) {
    return {TakeWholeCommands(w, false, forward, magnitude, kMaxPageCommands),
            forward ? platform::kSbPageUp : platform::kSbPageDown};
  }
  return {TakeWholeCommands(w, false, forward, magnitude * steps, kMaxLineCommands),
          forward ? platform::kSbLineUp : platform::kSbLineDown};
}

// The vertical wheel scrolls a window that has only a horizontal bar sideways; the horizontal wheel
// scrolls nothing but a horizontal bar.
ScrollMessage MessageFor(const platform::MouseRecord& record, platform::Window w) {
  const std::uint32_t style = platform::StyleOf(w);
  if (record.horizontal) {
    if (style & platform::kWsHScroll) return {platform::kWmHScroll, platform::kNoWindow};
    ChildScrollBars bars;
    FindChildScrollBars(w, record.pt.x, record.pt.y, bars);
    if (bars.horizontal != platform::kNoWindow) return {platform::kWmHScroll, bars.horizontal};
    return {0, platform::kNoWindow};
  }
  if (style & platform::kWsVScroll) return {platform::kWmVScroll, platform::kNoWindow};
  if (style & platform::kWsHScroll) return {platform::kWmHScroll, platform::kNoWindow};
  ChildScrollBars bars;
  if (!FindChildScrollBars(w, record.pt.x, record.pt.y, bars)) return {platform::kWmVScroll, platform::kNoWindow};
  if (bars.vertical != platform::kNoWindow) return {platform::kWmVScroll, bars.vertical};
  return {platform::kWmHScroll, bars.horizontal};
}

// Along the bar's axis: low and high are its edges, at is the cursor, lowest and highest the
// extremes so far. The first bar is taken, then one level with the cursor (which ends the search for
// this orientation), or one lying beyond all bars seen so far on the cursor's side.
void ConsiderBar(AxisChoice& axis, platform::Window bar, std::int32_t low, std::int32_t high, std::int32_t at,
                 std::int32_t lowest, std::int32_t highest) {
  if (axis.chosen == platform::kNoWindow) {
    axis.chosen = bar;
  } else if (low <= at && at < high) {
    axis.chosen = bar;
    axis.settled = true;
  } else if (low == lowest && at < lowest) {
    axis.chosen = bar;
  } else if (high == highest && at >= highest) {
    axis.chosen = bar;
  }
}

bool QualifiesAsScrollBar(platform::Window child, std::uint32_t& style) {
  if (!platform::IsEnabled(child) || !platform::IsVisible(child)) return false;
  Char className[platform::kClassNameChars];
  if (platform::ClassNameOf(child, className, platform::kClassNameChars) == 0) return false;
  if (!platform::EqualNoCase(className, kScrollBarClass)) return false;
  style = platform::StyleOf(child);
  return (style & (platform::kSbsSizeBox | platform::kSbsSizeGrip)) == 0;
}

}  // namespace

}  // namespace vorlix::hook
