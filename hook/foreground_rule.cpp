#include "foreground_rule.h"

#include <cstdint>

#include "process_state.h"

namespace vorlix::hook {

namespace {

platform::Window ParentOrOwner(platform::Window w);

struct Ancestries {
  TopAndMdi message;
  TopAndMdi target;
};

// The message window's ancestry and the target's. Where the target lies on the message window's way
// up (under pointer routing, a turn redirected to a window it lies in) the target's way up is the
// rest of the message window's: it is read once.
Ancestries AncestriesOf(platform::Window messageWindow, platform::Window target) {
  Ancestries a{{messageWindow, platform::kNoWindow}, {target, platform::kNoWindow}};
  bool targetPassed = false;
  for (platform::Window current = messageWindow; current != platform::kNoWindow;) {
    if (current == target) targetPassed = true;
    if (platform::ExStyleOf(current) & platform::kWsExMdiChild) {
      a.message.mdiChild = current;
      if (targetPassed) a.target.mdiChild = current;
    }
    current = ParentOrOwner(current);
    if (current == platform::kNoWindow) break;
    a.message.top = current;
    if (targetPassed) a.target.top = current;
  }
  if (!targetPassed) a.target = TopAndMdiChild(target);
  return a;
}

}  // namespace

bool PassesForegroundRule(platform::Window w, platform::Window messageWindow) {
  if (!processSettings.requireForegroundWindow) return true;
  std::uint32_t processId = 0;
  // A window whose process cannot be told is treated as another process's.
  if (platform::ThreadAndProcessOf(w, processId) == 0 || processId != ownProcessId) return false;
  const Ancestries ancestries = AncestriesOf(messageWindow, w);
  const TopAndMdi& m = ancestries.message;
  const TopAndMdi& t = ancestries.target;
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
  TopAndMdi result{x, platform::kNoWindow};
  for (platform::Window current = x; current != platform::kNoWindow;) {
    if (platform::ExStyleOf(current) & platform::kWsExMdiChild) result.mdiChild = current;
    current = ParentOrOwner(current);
    if (current != platform::kNoWindow) result.top = current;
  }
  return result;
}

}  // namespace vorlix::hook
