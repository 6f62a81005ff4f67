#include "settings_set.h"

namespace vorlix::hook {

namespace {

SettingsSet sets[2];
// Sequentially consistent, like the users counts: a turn that pins a set and then still finds it
// current is seen by a rebuild that looks at the count after the set stopped being current.
std::atomic<std::uint32_t> currentIndex{0};

}  // namespace

SettingsSet& CurrentSet() { return sets[currentIndex.load()]; }

SettingsSet& SpareSet() { return sets[1 - currentIndex.load()]; }

void MakeSpareCurrent() { currentIndex.store(1 - currentIndex.load()); }

void ResetSettingsSets() {
  for (SettingsSet& set : sets) set.settings = ProcessSettings{};
  currentIndex.store(0);
}

void FreeSettingsSets() {
  for (SettingsSet& set : sets) FreeAllClassLists(set);
}

SettingsPin::SettingsPin() {
  for (;;) {
    SettingsSet& set = CurrentSet();
    set.users.fetch_add(1);
    // Still current after the count went up: no rebuild can start on it before the turn ends.
    if (&set == &CurrentSet()) {
      pinned_ = &set;
      return;
    }
    set.users.fetch_sub(1);
  }
}

SettingsPin::~SettingsPin() { pinned_->users.fetch_sub(1); }

ClassList& AlwaysClasses() { return CurrentSet().always; }
ClassList& NeverClasses() { return CurrentSet().never; }
ClassList& TranslateClasses() { return CurrentSet().translate; }
ClassList& FocusClasses() { return CurrentSet().focus; }
ClassList& NoFocusClasses() { return CurrentSet().noFocus; }
ClassList& MultilineEditClasses() { return CurrentSet().multilineEdit; }
ClassList& NoFocusParentClasses() { return CurrentSet().noFocusParent; }
ClassList& NoTargetParentClasses() { return CurrentSet().noTargetParent; }
ClassList& ModernInputSiteClasses() { return CurrentSet().modernInputSite; }

ProcessSettings& CurrentSettings() { return CurrentSet().settings; }

}  // namespace vorlix::hook
