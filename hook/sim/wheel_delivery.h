// How a turn of the wheel reaches the hook: the routing of Windows 10 and 11 picks the window and
// with it the thread and process the hook procedure runs in (or the service's installing thread,
// for a process that takes no hook library); the hook chain before ours; and the system's wheel
// settings the scroll translation reads.
#pragma once

#include <cstdint>
#include <optional>

#include "platform.h"

namespace vorlix::hook::sim {

class SimulatedDesktop;

// Windows 10 and 11's SPI_GETMOUSEWHEELROUTING: where the system delivers a wheel turn.
enum class WheelRouting : std::uint32_t {
  focus = 0,    // the focus window of the foreground thread
  hybrid = 1,   // the focus, except over a Store app's window: the window under the cursor
  pointer = 2,  // the window under the cursor, in whatever process ("Scroll inactive windows")
};

// The mouse hook record as the system passes it, in the sim's own layout.
struct HookRecord {
  platform::Point pt{};
  platform::Window window = platform::kNoWindow;
  std::uint32_t mouseData = 0;  // wheel delta in the high word
};

// Where a turn delivered by the routing went, and what the hook made of it.
struct Delivery {
  platform::Window messageWindow = platform::kNoWindow;
  bool hookRan = false;         // in the receiving process
  bool ranOnInstaller = false;  // on the service's thread, for a process without the library
  LResult result = 0;           // 0: the message window gets the turn
};

class WheelDelivery {
 public:
  explicit WheelDelivery(SimulatedDesktop& desk) : desk_(desk) {}
  WheelDelivery(const WheelDelivery&) = delete;
  WheelDelivery& operator=(const WheelDelivery&) = delete;

  // ---- Scenario input
  WheelRouting routing = WheelRouting::pointer;  // Windows 10 and 11's default
  std::optional<std::uint32_t> lines = 3;  // SPI_GETWHEELSCROLLLINES; none: the setting cannot be read
  std::optional<std::uint32_t> chars = 3;  // the horizontal wheel's; none: cannot be read
  LResult nextHookResult = 0;              // what CallNextHookEx answers
  // Whether the hook record of a tilt carries its delta in mouseData, as it does for WM_MOUSEWHEEL.
  // The record's page documents mouseData for the vertical wheel and the X buttons only ("Otherwise,
  // mouseData is not used"); false has the record of a tilt carry 0 there.
  bool tiltDeltaInRecord = true;

  // ---- Turns of the wheel
  // Runs the hook procedure for one mouse message.
  LResult Hook(int code, std::uint32_t message, const HookRecord& record);
  // A wheel roll of delta at pt, meant for the message window, on the calling thread.
  LResult Roll(platform::Window messageWindow, std::int16_t delta, platform::Point pt = {10, 20});
  // The same for a tilt of the horizontal wheel (WM_MOUSEHWHEEL).
  LResult Tilt(platform::Window messageWindow, std::int16_t delta, platform::Point pt = {10, 20});
  // A wheel turn as the system delivers it under `routing`: to the window the routing picks, on
  // that window's thread, whose process thereby received the last input event. The library runs
  // there (and is attached to that process anew when it is another one); a process that takes no
  // hook library (above the service's integrity, or in an app container) has the hook procedure run
  // on the service's installing thread instead, where the library stays inactive.
  Delivery Turn(std::int16_t delta, platform::Point pt = {10, 20});
  // The same for a tilt of the horizontal wheel, which where it follows the focus goes to the
  // foreground thread's active window rather than its focus.
  Delivery TurnSideways(std::int16_t delta, platform::Point pt = {10, 20});
  platform::Window RoutedWindow(bool horizontal = false);

 private:
  Delivery Deliver(std::uint32_t message, std::int16_t delta, platform::Point pt);

  SimulatedDesktop& desk_;
};

}  // namespace vorlix::hook::sim
