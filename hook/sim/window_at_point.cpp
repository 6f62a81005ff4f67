// Which window is at the cursor: WindowFromPoint, which retrieves no hidden or disabled window, and
// the top-level window at the point as ChildWindowFromPointEx on the desktop finds it.
#include "window_tree.h"

namespace vorlix::hook::sim {

namespace {

bool Contains(const Rect& rect, Point pt) {
  return pt.x >= rect.left && pt.x < rect.right && pt.y >= rect.top && pt.y < rect.bottom;
}

}  // namespace

Window WindowTree::At(Point pt) {
  // A handle a test left there (none, or a window gone meanwhile) is answered as it is.
  if (Find(underCursor) == nullptr || underCursor == desktop_) return underCursor;
  // The outermost window, on the way from the one under the cursor to its top-level window, that
  // WindowFromPoint does not retrieve.
  Window skipped = kNoWindow;
  for (Window w = underCursor; w != kNoWindow; w = State(w).parent) {
    const WindowState& state = State(w);
    if (!state.visible || !state.enabled) skipped = w;
  }
  if (skipped == kNoWindow) return underCursor;
  const Window parent = State(skipped).parent;
  if (parent != kNoWindow) return parent;
  // A top-level window is passed over with everything in it: the answer lies behind it.
  return Deepest(NextAt(skipped, pt, true), pt);
}

Window WindowTree::TopLevelAt(Point pt) {
  const Window top = Root(underCursor);
  if (top == kNoWindow || top == desktop_) return desktop_;
  // CWP_SKIPINVISIBLE | CWP_SKIPTRANSPARENT: a disabled window is found like any other.
  const WindowState& state = State(top);
  if (state.visible && !(state.exStyle & kWsExTransparent)) return top;
  const Window behind = NextAt(top, pt, false);
  return behind != kNoWindow ? behind : desktop_;
}

// The first top-level window below `above` in Z order that is visible and holds the point (and is
// enabled, when asked), or none.
Window WindowTree::NextAt(Window above, Point pt, bool enabledOnly) {
  const std::vector<Window>& tops = State(desktop_).children;
  bool below = false;
  for (const Window w : tops) {
    if (w == above) {
      below = true;
      continue;
    }
    const WindowState& state = State(w);
    if (below && state.visible && (state.enabled || !enabledOnly) && !(state.exStyle & kWsExTransparent) &&
        Contains(state.rect, pt)) {
      return w;
    }
  }
  return kNoWindow;
}

// From a top-level window down through the first visible, enabled child that holds the point; the
// desktop when there is no window.
Window WindowTree::Deepest(Window w, Point pt) {
  if (w == kNoWindow) return desktop_;
  for (bool descended = true; descended;) {
    descended = false;
    for (const Window child : State(w).children) {
      const WindowState& state = State(child);
      if (state.visible && state.enabled && Contains(state.rect, pt)) {
        w = child;
        descended = true;
        break;
      }
    }
  }
  return w;
}

}  // namespace vorlix::hook::sim
