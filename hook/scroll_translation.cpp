#include "scroll_translation.h"

#include <cstdint>
#include <limits>

#include "class_list.h"
#include "focus_transfer.h"

namespace vorlix::hook {

namespace {

constexpr std::int32_t kNotch = 120;
constexpr std::uint32_t kDefaultLinesPerNotch = 3;
constexpr std::uint64_t kMaxLineCommands = 20;
constexpr WParam SB_LINEUP = 0;
constexpr WParam SB_LINEDOWN = 1;
constexpr WParam SB_PAGEUP = 2;
constexpr WParam SB_PAGEDOWN = 3;
constexpr const Char* kScrollBarClass = u"SCROLLBAR";

struct ScrollCommand {
  std::uint64_t count;
  WParam command;
};

struct ScrollMessage {
  std::uint32_t message;
  platform::Window source;
};

ScrollCommand CommandFor(std::int16_t delta);
ScrollMessage MessageFor(platform::Window w, platform::Point pt);

}  // namespace

bool TranslateToScroll(const platform::MouseRecord& record, platform::Window w) {
  WindowClass windowClass(w);
  return TranslateToScroll(record, windowClass);
}

bool TranslateToScroll(const platform::MouseRecord& record, WindowClass& windowClass) {
  if (!WindowMatches(TranslateClasses, windowClass)) return false;
  const platform::Window w = windowClass.window();
  const ScrollCommand command = CommandFor(record.wheelDelta);
  const ScrollMessage message = MessageFor(w, record.pt);
  if (WantsFocus(windowClass)) MoveFocusTo(w);
  const auto source = reinterpret_cast<LParam>(message.source);
  for (std::uint64_t i = 0; i < command.count; ++i) {
    platform::PostMessageTo(w, message.message, command.command, source);
  }
  return true;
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

ScrollCommand CommandFor(std::int16_t delta) {
  std::uint32_t lines = 0;
  if (!platform::WheelScrollLines(lines)) lines = kDefaultLinesPerNotch;
  if (lines == platform::kWheelPageScroll) return {1, delta > 0 ? SB_PAGEUP : SB_PAGEDOWN};
  const std::int32_t notches = delta / kNotch;  // truncates toward zero: half a notch scrolls nothing
  const auto magnitude = static_cast<std::uint64_t>(notches < 0 ? -notches : notches);
  // 64-bit product: a huge lines setting must hit the cap, not wrap around.
  std::uint64_t count = magnitude * lines;
  if (count > kMaxLineCommands) count = kMaxLineCommands;
  return {count, delta > 0 ? SB_LINEUP : SB_LINEDOWN};
}

ScrollMessage MessageFor(platform::Window w, platform::Point pt) {
  const std::uint32_t style = platform::StyleOf(w);
  if (style & platform::kWsVScroll) return {platform::kWmVScroll, platform::kNoWindow};
  if (style & platform::kWsHScroll) return {platform::kWmHScroll, platform::kNoWindow};
  ChildScrollBars bars;
  if (!FindChildScrollBars(w, pt.x, pt.y, bars)) return {platform::kWmVScroll, platform::kNoWindow};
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
