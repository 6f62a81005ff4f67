#include "foreground_rule.h"

#include <cstdint>

#include "process_state.h"

namespace vorlix::hook {

namespace {

platform::Window ParentOrOwner(platform::Window w);

// x's ancestry. Where `along` lies on x's way up, its own ancestry, the rest of the way, is filled in
// as well and alongPassed set: a window that lies in another is read once for both.
TopAndMdi WalkUp(platform::Window x, platform::Window along, TopAndMdi& alongResult, bool& alongPassed) {
  TopAndMdi result{x, platform::kNoWindow};
  alongPassed = false;
  for (platform::Window current = x; current != platform::kNoWindow;) {
    if (current == along) {
      alongPassed = true;
      alongResult = {along, platform::kNoWindow};
    }
    if (platform::ExStyleOf(current) & platform::kWsExMdiChild) {
      result.mdiChild = current;
      if (alongPassed) alongResult.mdiChild = current;
    }
    current = ParentOrOwner(current);
    if (current == platform::kNoWindow) break;
    result.top = current;
    if (alongPassed) alongResult.top = current;
  }
  return result;
}

}  // namespace

bool PassesForegroundRule(platform::Window w, platform::Window messageWindow) {
  if (!CurrentSettings().requireForegroundWindow) return true;
  std::uint32_t processId = 0;
  // A window whose process cannot be told is treated as another process's.
  if (platform::ThreadAndProcessOf(w, processId) == 0 || processId != ownProcessId) return false;
  // Under pointer routing the target encloses the message window: its way up is the rest of the
  // message window's.
  TopAndMdi t{};
  bool targetOnTheWay = false;
  const TopAndMdi m = WalkUp(messageWindow, w, t, targetOnTheWay);
  if (!targetOnTheWay) t = TopAndMdiChild(w);
  if (m.mdiChild != platform::kNoWindow && t.mdiChild != platform::kNoWindow && m.mdiChild != t.mdiChild) {
    return false;
  }
  if (m.top == t.top) return true;
  return t.top == platform::DesktopWindow();
}

namespace {

// GetParent answers the owner only of a WS_POPUP window: an owned overlapped window (a tool palette
// made without WS_POPUP) would count as a window of its own, a stranger to its owner's group.
platform::Window ParentOrOwner(platform::Window w) {
  const platform::Window parent = platform::ParentOrOwnerOf(w);
  return parent != platform::kNoWindow ? parent : platform::OwnerOf(w);
}

}  // namespace

TopAndMdi TopAndMdiChild(platform::Window x) {
  TopAndMdi unused{};
  bool passed = false;
  return WalkUp(x, platform::kNoWindow, unused, passed);
}

}  // namespace vorlix::hook
