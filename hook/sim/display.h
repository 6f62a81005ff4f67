// Monitors and DPI awareness: each monitor's scale, each window's DPI awareness and each thread's
// DPI context, and the coordinate space each of them sees the screen in. Window rectangles are kept
// in physical pixels; a query answers them in the calling thread's space. With no monitor listed,
// or every one at 96 DPI, all spaces are the same.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "platform.h"

namespace vorlix::hook::sim {

class SimulatedDesktop;

enum class DpiAwareness : std::uint8_t {
  unaware,     // sees every monitor at 96 DPI: the system stretches its windows
  system,      // sees every monitor at the DPI of the primary monitor at its start
  perMonitor,  // sees each monitor at its own DPI: physical pixels
};

struct Monitor {
  platform::Rect physical;
  std::uint32_t dpi = 96;
};

class Display {
 public:
  explicit Display(SimulatedDesktop& desk) : desk_(desk) {}
  Display(const Display&) = delete;
  Display& operator=(const Display&) = delete;

  static constexpr std::uint32_t kBaseDpi = 96;

  // ---- Scenario input
  std::vector<Monitor> monitors;  // none: one monitor at 96 DPI everywhere
  std::uint32_t systemDpi = kBaseDpi;
  bool contextsExist = true;  // false: a system before Windows 10 version 1607
  // A window's awareness; unlisted windows are unaware.
  void SetAwareness(platform::Window w, DpiAwareness awareness);
  // A thread's current DPI context; unlisted threads are unaware.
  void SetThreadAwareness(std::uint32_t thread, DpiAwareness awareness);

  // ---- Queries
  DpiAwareness AwarenessOf(platform::Window w) const;
  DpiAwareness ThreadAwareness(std::uint32_t thread) const;
  DpiAwareness CallingThreadAwareness() const;
  // A physical point or rectangle as a space of that awareness sees it, by the monitor it lies on
  // (a rectangle by its top-left corner). How Windows lays out monitors of several scales in an
  // unaware space is not documented; this keeps each monitor's corner where it is.
  platform::Point Seen(platform::Point physical, DpiAwareness awareness) const;
  platform::Rect Seen(const platform::Rect& physical, DpiAwareness awareness) const;

 private:
  const Monitor* MonitorAt(platform::Point physical) const;
  std::int32_t Scaled(std::int32_t at, std::int32_t corner, const Monitor& monitor, DpiAwareness awareness) const;

  SimulatedDesktop& desk_;
  std::vector<std::pair<platform::Window, DpiAwareness>> windows_;
  std::vector<std::pair<std::uint32_t, DpiAwareness>> threads_;
};

}  // namespace vorlix::hook::sim
