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
#include "message_queues.h"
#include "platform.h"
#include "processes.h"
#include "registry.h"
#include "standard_procedures.h"
#include "text_comparison.h"
#include "thread_input.h"
#include "window_tree.h"

namespace vorlix::hook::sim {

// Windows 10 and 11's SPI_GETMOUSEWHEELROUTING: where the system delivers a wheel turn.
enum class WheelRouting : std::uint32_t {
  focus = 0,    // the focus window of the foreground thread
  hybrid = 1,   // the focus, except over a Store app's window: the window under the cursor
  pointer = 2,  // the window under the cursor, in whatever process ("Scroll inactive windows")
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

  // ---- Scenario input
  WheelRouting routing = WheelRouting::pointer;  // Windows 10 and 11's default
  std::optional<std::uint32_t> wheelLines = 3;  // none: the setting cannot be read
  std::optional<std::uint32_t> wheelChars = 3;  // the horizontal wheel's; none: cannot be read
  LResult nextHookResult = 0;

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


  Processes processes;
  Registry registry;
  LockAuditor locks;
  CallCounters calls;
  MessageLog log;
  WindowTree windows{*this};
  ThreadInputs input{*this};
  MessageQueues queues{*this};

  // ---- Observations
  void ResetObservations();

  // ---- Used by the platform layer

 private:
};


}  // namespace vorlix::hook::sim
