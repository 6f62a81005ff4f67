// A desktop in memory for the hook logic's native tests, fuzzing and benchmarks: it implements the
// platform layer with a window tree, each thread's input state, a registry with typed values, the
// process's locks and its allocator, records every post, send, focus change and activation, and
// counts calls per operation. One desktop is current at a time; creating one makes it current.
// The Windows rules it keeps, each with the documentation page or observation it rests on, are
// listed in WINDOWS_RULES.md beside it.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "library_entry.h"
#include "call_counters.h"
#include "lock_auditor.h"
#include "message_log.h"
#include "platform.h"
#include "processes.h"
#include "registry.h"
#include "standard_procedures.h"
#include "text_comparison.h"
#include "thread_input.h"

namespace vorlix::hook::sim {

using platform::Point;
using platform::Rect;
using platform::Window;
using platform::kNoWindow;

// A simulated window procedure; the platform's Procedure values are these, cast.
using Procedure = LResult (*)(Window w, std::uint32_t message, WParam wParam, LParam lParam);

// Windows 10 and 11's SPI_GETMOUSEWHEELROUTING: where the system delivers a wheel turn.
enum class WheelRouting : std::uint32_t {
  focus = 0,    // the focus window of the foreground thread
  hybrid = 1,   // the focus, except over a Store app's window: the window under the cursor
  pointer = 2,  // the window under the cursor, in whatever process ("Scroll inactive windows")
};

// A thread's queue takes this many posted messages; posts beyond them fail.
inline constexpr std::uint32_t kQueueLimit = 10000;

// A window for SimulatedDesktop::Create to make: what it is, where, and whose.
struct NewWindow {
  std::u16string className = u"Static";
  Window parent = kNoWindow;  // none: a top-level window, whose GA_PARENT is the desktop
  Window owner = kNoWindow;   // for a top-level window: what GetParent answers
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

// The mouse hook record as the system passes it, in the sim's own layout.
struct HookRecord {
  Point pt{};
  Window window = kNoWindow;
  std::uint32_t mouseData = 0;  // wheel delta in the high word
};

class SimulatedDesktop {
 public:
  SimulatedDesktop();
  ~SimulatedDesktop();
  SimulatedDesktop(const SimulatedDesktop&) = delete;
  SimulatedDesktop& operator=(const SimulatedDesktop&) = delete;

  static SimulatedDesktop& Current();

  // ---- Windows
  Window Create(const NewWindow& window);
  Window Desktop() const { return desktop_; }
  WindowState* Find(Window w);  // none for a destroyed window
  WindowState& State(Window w);  // w must exist
  // Destroys w and its children: their handles answer no query and take no post any more.
  void Destroy(Window w);
  Window Root(Window w);  // the top-level window w lies in

  // ---- Scenario input
  Window underCursor = kNoWindow;
  WheelRouting routing = WheelRouting::pointer;  // Windows 10 and 11's default
  // A post to a window of a higher integrity level: false fails with access denied (the
  // PostMessage reference), true reports success and drops the message (the description of UIPI).
  bool blockedPostsSucceed = false;
  // Threads whose queue holds kQueueLimit messages: posts to their windows fail. (Other queues are
  // taken empty between turns.)
  std::vector<std::uint32_t> fullQueues;
  // Destroyed by its own thread while the hook runs: gone when the post for it arrives.
  Window destroyedBeforePost = kNoWindow;
  std::optional<std::uint32_t> wheelLines = 3;  // none: the setting cannot be read
  std::optional<std::uint32_t> wheelChars = 3;  // the horizontal wheel's; none: cannot be read
  LResult nextHookResult = 0;
  bool refuseProcedureChange = false;

  // Runs the hook procedure for one mouse message.
  LResult Hook(int code, std::uint32_t message, const HookRecord& record);
  // A wheel roll of delta at pt, meant for the message window.
  LResult Wheel(Window messageWindow, std::int16_t delta, Point pt = {10, 20});
  // The same for a tilt of the horizontal wheel (WM_MOUSEHWHEEL).
  LResult HWheel(Window messageWindow, std::int16_t delta, Point pt = {10, 20});

  // A wheel turn as the system delivers it under `routing`: to the window the routing picks, on
  // that window's thread, whose process thereby received the last input event. The library runs
  // there (and is attached to that process anew when it is another one); a process that takes no
  // hook library (above the service's integrity, or in an app container) has the hook procedure run
  // on the service's installing thread instead, where the library stays inactive.
  struct Delivery {
    Window messageWindow = kNoWindow;
    bool hookRan = false;          // in the receiving process
    bool ranOnInstaller = false;   // on the service's thread, for a process without the library
    LResult result = 0;  // 0: the message window gets the turn
  };
  Delivery TurnWheel(std::int16_t delta, Point pt = {10, 20});
  Window RoutedWindow();
  bool QueueIsFull(std::uint32_t thread) const;

  // The top of w's parent-and-owner chain (GetParent until there is none): its owner group.
  Window OwnerGroupOf(Window w);

  Processes processes;
  Registry registry;
  LockAuditor locks;
  CallCounters calls;
  MessageLog log;
  ThreadInputs input{*this};

  // ---- Observations
  std::uint64_t failedPosts = 0;
  std::uint64_t droppedPosts = 0;  // reported as queued, never delivered
  // A host-harming call the hook must never make: a send to a window of another thread (it waits
  // for as long as that thread does not take messages).
  std::uint64_t crossThreadSends = 0;
  void ResetObservations();

  // ---- Used by the platform layer
  LResult Deliver(Window w, std::uint32_t message, WParam wParam, LParam lParam);

 private:
  std::vector<WindowState> windows_;
  Window desktop_ = kNoWindow;
};


}  // namespace vorlix::hook::sim
