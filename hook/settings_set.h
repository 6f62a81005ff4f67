// The settings a process's turns decide by: two sets of them, of which one is current. A new set is
// built in the other, which no turn uses, and then made current in one store, so that no turn ever
// sees a set half read from the registry and no turn waits while one is read.
#pragma once

#include <atomic>
#include <cstdint>

#include "class_list.h"
#include "process_state.h"

namespace vorlix::hook {

struct SettingsSet {
  ProcessSettings settings;
  ClassList always;
  ClassList never;
  ClassList translate;
  ClassList focus;
  ClassList noFocus;
  ClassList multilineEdit;
  ClassList noFocusParent;
  ClassList noTargetParent;
  ClassList modernInputSite;
  // Turns that use this set now (or may, having pinned it a moment before it stopped being
  // current): it is rebuilt only while none does.
  std::atomic<std::uint32_t> users{0};
};

SettingsSet& CurrentSet();
// The set that is not current: where the next one is built.
SettingsSet& SpareSet();
// Makes the spare set current; the one current until now becomes the spare.
void MakeSpareCurrent();
// Both sets' settings back to the initial values, the first set current. The lists are left alone.
void ResetSettingsSets();
// Frees both sets' lists.
void FreeSettingsSets();

// Keeps the set that was current when a turn began from being rebuilt until the turn ends. Pinned
// by the turn itself, so a set being replaced waits for no one: its rebuild is put off instead.
class SettingsPin {
 public:
  SettingsPin();
  ~SettingsPin();
  SettingsPin(const SettingsPin&) = delete;
  SettingsPin& operator=(const SettingsPin&) = delete;

 private:
  SettingsSet* pinned_;
};

}  // namespace vorlix::hook
