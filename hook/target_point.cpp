#include "target_point.h"

#include <cstdint>

namespace vorlix::hook {

namespace {

// at, from the span [low, high) of one space, to the same place in the span [toLow, toHigh).
std::int32_t Rescale(std::int32_t at, std::int32_t low, std::int32_t high, std::int32_t toLow, std::int32_t toHigh) {
  const std::int64_t span = static_cast<std::int64_t>(high) - low;
  if (span <= 0) return at;
  const std::int64_t offset = (static_cast<std::int64_t>(at) - low) * (static_cast<std::int64_t>(toHigh) - toLow);
  return static_cast<std::int32_t>(toLow + offset / span);
}

}  // namespace

// The target's rectangle is read once in each space, this thread's and the target's own (by taking
// on the target's context for the one call): the point keeps its place within it. Every failure
// leaves the point as it came, as before the systems that scale.
platform::Point PointInWindowCoordinates(platform::Window target, platform::Point pt) {
  const platform::DpiContext targetContext = platform::DpiContextOf(target);
  const platform::DpiContext ownContext = platform::ThreadDpiContext();
  if (targetContext == platform::kNoDpiContext || ownContext == platform::kNoDpiContext) return pt;
  // One context is equal to itself; only two different handles may still name the same awareness.
  if (targetContext == ownContext || platform::SameDpiContext(targetContext, ownContext)) return pt;
  platform::Rect own{};
  if (!platform::WindowRect(target, own)) return pt;
  const platform::DpiContext previous = platform::SetThreadDpiContext(targetContext);
  if (previous == platform::kNoDpiContext) return pt;
  platform::Rect theirs{};
  const bool read = platform::WindowRect(target, theirs);
  platform::SetThreadDpiContext(previous);
  if (!read) return pt;
  return {Rescale(pt.x, own.left, own.right, theirs.left, theirs.right),
          Rescale(pt.y, own.top, own.bottom, theirs.top, theirs.bottom)};
}

}  // namespace vorlix::hook
