#include "display.h"

#include "simulated_desktop.h"

namespace vorlix::hook::sim {

namespace {

template <typename Key>
void Set(std::vector<std::pair<Key, DpiAwareness>>& table, Key key, DpiAwareness awareness) {
  for (auto& [listed, value] : table) {
    if (listed == key) {
      value = awareness;
      return;
    }
  }
  table.emplace_back(key, awareness);
}

template <typename Key>
DpiAwareness Get(const std::vector<std::pair<Key, DpiAwareness>>& table, Key key) {
  for (const auto& [listed, value] : table) {
    if (listed == key) return value;
  }
  return DpiAwareness::unaware;
}

}  // namespace

void Display::SetAwareness(platform::Window w, DpiAwareness awareness) { Set(windows_, w, awareness); }

void Display::SetThreadAwareness(std::uint32_t thread, DpiAwareness awareness) { Set(threads_, thread, awareness); }

DpiAwareness Display::AwarenessOf(platform::Window w) const { return Get(windows_, w); }

DpiAwareness Display::ThreadAwareness(std::uint32_t thread) const { return Get(threads_, thread); }

DpiAwareness Display::CallingThreadAwareness() const { return ThreadAwareness(desk_.processes.threadId); }

const Monitor* Display::MonitorAt(platform::Point p) const {
  for (const Monitor& monitor : monitors) {
    const platform::Rect& r = monitor.physical;
    if (r.left <= p.x && p.x < r.right && r.top <= p.y && p.y < r.bottom) return &monitor;
  }
  return nullptr;
}

// Offsets from the monitor's corner scale by the space's DPI over the monitor's.
std::int32_t Display::Scaled(std::int32_t at, std::int32_t corner, const Monitor& monitor, DpiAwareness awareness) const {
  const std::int64_t dpi = awareness == DpiAwareness::system ? systemDpi : kBaseDpi;
  return static_cast<std::int32_t>(corner + (static_cast<std::int64_t>(at) - corner) * dpi / monitor.dpi);
}

platform::Point Display::Seen(platform::Point physical, DpiAwareness awareness) const {
  const Monitor* monitor = MonitorAt(physical);
  if (monitor == nullptr || awareness == DpiAwareness::perMonitor) return physical;
  const platform::Rect& m = monitor->physical;
  return {Scaled(physical.x, m.left, *monitor, awareness), Scaled(physical.y, m.top, *monitor, awareness)};
}

platform::Rect Display::Seen(const platform::Rect& physical, DpiAwareness awareness) const {
  const platform::Point corner = Seen(platform::Point{physical.left, physical.top}, awareness);
  const Monitor* monitor = MonitorAt({physical.left, physical.top});
  if (monitor == nullptr || awareness == DpiAwareness::perMonitor) return physical;
  const platform::Rect& m = monitor->physical;
  return {corner.x, corner.y, Scaled(physical.right, m.left, *monitor, awareness),
          Scaled(physical.bottom, m.top, *monitor, awareness)};
}

}  // namespace vorlix::hook::sim
