#include "foreground_rule.h"

#include <cstdint>

#include "process_state.h"

namespace vorlix::hook {

bool PassesForegroundRule(platform::Window w, platform::Window messageWindow) {
  if (!CurrentSettings().requireForegroundWindow) return true;
  std::uint32_t processId = 0;
  // A window whose process cannot be told is treated as another process's.
  if (platform::ThreadAndProcessOf(w, processId) == 0 || processId != ownProcessId) return false;
  const TopAndMdi m = TopAndMdiChild(messageWindow);
  const TopAndMdi t = TopAndMdiChild(w);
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
