// The windows of the desktop: handles, the desktop window, parents, owners and children in Z order,
// class names, styles, rectangles, the enabled and visible flags, the process and thread of each,
// their window procedures, and which window is at the cursor. A destroyed handle answers no query.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform.h"

namespace vorlix::hook::sim {

using platform::Point;
using platform::Rect;
using platform::Window;
using platform::kNoWindow;

inline constexpr std::uint32_t kWsExTransparent = 0x00000020;

class SimulatedDesktop;

// A simulated window procedure; the platform's Procedure values are these, cast.
using Procedure = LResult (*)(Window w, std::uint32_t message, WParam wParam, LParam lParam);

// A window for WindowTree::Create to make: what it is, where, and whose.
struct NewWindow {
  std::u16string className = u"Static";
  Window parent = kNoWindow;  // none: a top-level window, whose GA_PARENT is the desktop
  Window owner = kNoWindow;   // for a top-level window: what GW_OWNER answers (GetParent too, for WS_POPUP)
  std::uint32_t style = 0;
  std::uint32_t exStyle = 0;
  std::uint32_t processId = 0;  // 0: the current process
  std::uint32_t threadId = 0;   // 0: the current thread
  Rect rect{0, 0, 100, 100};
  bool enabled = true;
  bool visible = true;
  Procedure procedure = nullptr;  // none: the class's simulated procedure (dialog) or one answering 0
};

struct WindowState {
  std::u16string className;
  Window parent = kNoWindow;
  Window owner = kNoWindow;
  std::uint32_t style = 0;
  std::uint32_t exStyle = 0;
  std::uint32_t processId = 0;
  std::uint32_t threadId = 0;
  Rect rect{};
  bool enabled = true;
  bool visible = true;
  bool destroyed = false;  // every query about it fails, as for a handle that was never valid
  platform::Procedure procedure = nullptr;
  std::vector<Window> children;  // in Z order, top first
  // Text selection of an edit control.
  std::int32_t selectionStart = 0;
  std::int32_t selectionEnd = 0;
};

class WindowTree {
 public:
  // Starts with the desktop window alone.
  explicit WindowTree(SimulatedDesktop& desk);
  WindowTree(const WindowTree&) = delete;
  WindowTree& operator=(const WindowTree&) = delete;

  // ---- Scenario input
  // Refuses (std::logic_error) a window whose thread already made windows for another process.
  Window Create(const NewWindow& window);
  // Destroys w with its children and the windows it owns, each after WM_DESTROY and with
  // WM_NCDESTROY last: their handles answer no query and take no post any more (until handed out
  // again), and they are nobody's focus any more.
  void Destroy(Window w);
  // The window the user points at, wherever the point: the deepest window there, as painted. What
  // WindowFromPoint answers follows from it (At).
  Window underCursor = kNoWindow;
  bool refuseProcedureChange = false;
  // Handles are recycled: with this set, Create hands out the handle of the earliest destroyed
  // window again, so that a handle kept from before names the new window. Off, every window gets a
  // handle of its own, as it does on Windows until its handle table wraps round.
  bool reuseHandles = false;

  // ---- Queries
  Window Desktop() const { return desktop_; }
  WindowState* Find(Window w);  // none for a destroyed window
  WindowState& State(Window w);  // w must exist
  Window Root(Window w);  // GetAncestor GA_ROOT: the top-level window w lies in
  // The top of w's chain of parents and owners (the parent, else the owner, whatever its style): its
  // owner group.
  Window OwnerGroupOf(Window w);
  Window Parent(Window w);         // GetAncestor GA_PARENT: the desktop for a top-level window
  Window ParentOrOwner(Window w);  // GetParent: the parent; the owner only of a WS_POPUP top-level window
  Window Owner(Window w);          // GetWindow GW_OWNER: a top-level window's owner; none for a child
  Window FirstChild(Window w);     // GetWindow GW_CHILD
  Window NextSibling(Window w);    // GetWindow GW_HWNDNEXT
  // WindowFromPoint: the window under the cursor, unless it lies in a hidden or disabled window. A
  // child window passed over gives its parent; a top-level window, what lies behind it at pt (by
  // the rectangles, in Z order).
  Window At(Point pt);
  // ChildWindowFromPointEx (desktop, pt, CWP_SKIPINVISIBLE | CWP_SKIPTRANSPARENT): the top-level
  // window the cursor is over, a disabled one too; the desktop when there is none.
  Window TopLevelAt(Point pt);

  // ---- Window procedures
  // Calls w's procedure; 0 for a window that does not exist.
  LResult Deliver(Window w, std::uint32_t message, WParam wParam, LParam lParam);
  // SetWindowLongPtrW GWL_WNDPROC: the previous procedure, or none when the swap fails.
  platform::Procedure ReplaceProcedure(Window w, platform::Procedure procedure);
  platform::Procedure ProcedureOf(Window w);  // none for a window that does not exist

 private:
  Window NextAt(Window above, Point pt, bool enabledOnly);
  Window Deepest(Window w, Point pt);
  void ClaimThread(std::uint32_t thread, std::uint32_t process);
  std::size_t FreeSlot() const;

  SimulatedDesktop& desk_;
  std::vector<WindowState> windows_;
  Window desktop_ = kNoWindow;
  // The process each thread that made a window belongs to: a thread belongs to one process.
  std::vector<std::pair<std::uint32_t, std::uint32_t>> threadProcesses_;
};

}  // namespace vorlix::hook::sim
