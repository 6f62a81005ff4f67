// A fresh process on a fresh simulated desktop for every test: the library is attached at the start
// and detached at the end, so no per-process state leaks from one case into the next.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "class_list.h"
#include "library_entry.h"
#include "settings_store.h"
#include "simulated_desktop.h"

namespace vorlix::hook::test {

using platform::Point;
using platform::Window;
using platform::kNoWindow;
using sim::NewWindow;

inline const char* RoutingName(sim::WheelRouting routing) {
  switch (routing) {
    case sim::WheelRouting::focus:
      return "focus";
    case sim::WheelRouting::hybrid:
      return "hybrid";
    case sim::WheelRouting::pointer:
      break;
  }
  return "pointer";
}

class HookTest : public ::testing::Test {
 protected:
  HookTest() { AttachProcess(desk.processes.processId); }
  ~HookTest() override {
    DetachProcess();
    EXPECT_EQ(0u, desk.locks.misuses) << "a lock was misused";
    EXPECT_EQ(0u, desk.registry.misuses) << "a registry key was used after it was closed";
    EXPECT_EQ(0, desk.registry.openKeys) << "a registry key was left open";
    EXPECT_EQ(0u, desk.queues.crossThreadSends) << "a message was sent to another thread";
    EXPECT_EQ(0u, desk.locks.loaderLockCallsUnderLock) << "the loader lock was taken inside a library lock";
  }

  // Starts the process over, as a new load of the library would; the desktop stays.
  void RestartProcess() {
    DetachProcess();
    AttachProcess(desk.processes.processId);
  }

  // The settings key exists (so the built-in class lists are filled) with default switches.
  void UseSettingsKey() { desk.registry.CreateKey(sim::Registry::SettingsPath()); }

  Window TopLevel(std::u16string className, std::uint32_t style = 0) {
    NewWindow window;
    window.className = std::move(className);
    window.style = style;
    return desk.windows.Create(window);
  }

  Window Child(Window parent, std::u16string className, std::uint32_t style = 0) {
    NewWindow window;
    window.className = std::move(className);
    window.parent = parent;
    window.style = style;
    return desk.windows.Create(window);
  }

  static std::vector<std::u16string> Entries(const ClassList& list) {
    std::vector<std::u16string> entries;
    for (std::uint32_t i = 0; i < list.count; ++i) entries.emplace_back(list.items[i]);
    return entries;
  }

  sim::SimulatedDesktop desk;
};

}  // namespace vorlix::hook::test
