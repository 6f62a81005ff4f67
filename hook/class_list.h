// Lists of window class names, one per property a class rule can give, filled by the settings load
// and matched on every wheel message.
#pragma once

#include <cstdint>

#include "platform.h"

namespace vorlix::hook {

using platform::Char;

struct SettingsSet;

// The names a list can match in this process, built once at the end of the settings load: entries
// of plain ASCII in a hash table by their A-Z-folded text, the rest in a short list asked one by one.
// A qualified entry is in it by its class part when it names this program, and (like every entry)
// by its whole text. Every hit is confirmed with the system's comparison, so the index answers what
// the linear search through the entries answers.
struct ClassIndex {
  struct Name {
    const Char* text;  // inside the list's own entries
    std::uint32_t hash;
  };
  bool built = false;
  Name* hashed = nullptr;
  std::uint32_t hashedCount = 0;
  std::uint32_t* slots = nullptr;  // 1 + index into hashed, or 0 when free; a power of two of them
  std::uint32_t slotMask = 0;
  const Char** unusual = nullptr;  // names with other characters, which ASCII folding cannot place
  std::uint32_t unusualCount = 0;
};

struct ClassList {
  bool hasQualified = false;  // some entry starts with "<": only then is the qualified pass run
  Char** items = nullptr;     // owned copies, in the order added
  std::uint32_t count = 0;
  std::uint32_t capacity = 0;
  ClassIndex index;
};

// A window's class name, read from the system at most once per decision, and only when a list that
// has entries asks for it.
class WindowClass {
 public:
  explicit WindowClass(platform::Window w) : window_(w) {}
  // A window whose class name is known without asking (the desktop window's is documented).
  WindowClass(platform::Window w, const Char* knownName);
  platform::Window window() const { return window_; }
  const Char* Name();  // empty when the name cannot be read

 private:
  platform::Window window_;
  bool read_ = false;
  Char name_[platform::kClassNameChars] = {};
};

// The current settings set's lists (settings_set). Filled from the class rules:
ClassList& AlwaysClasses();
ClassList& NeverClasses();
ClassList& TranslateClasses();
ClassList& FocusClasses();
ClassList& NoFocusClasses();
// Built-in entries only.
ClassList& MultilineEditClasses();
ClassList& NoFocusParentClasses();
ClassList& NoTargetParentClasses();
// Modern input sites (XAML, UWP, WinUI) and their hosts: a turn over them is left to the system.
ClassList& ModernInputSiteClasses();

// Appends a copy of name; false when memory runs out (the entries are then unchanged).
bool ClassListAdd(ClassList& list, const Char* name);
bool MatchesClassName(const ClassList& list, const Char* className, const Char* modulePath,
                      const Char* moduleName, platform::LockId lock);
// Matches w's class name (at most 127 characters) in this process: through the index once the
// settings are loaded (a current set's lists never change, so no lock is needed), else linearly under
// the settings lock.
bool WindowMatches(const ClassList& list, platform::Window w);
bool WindowMatches(const ClassList& list, WindowClass& w);
// The index's answer for a class name (the same as MatchesClassName's with this process's module).
bool IndexMatches(const ClassIndex& index, const Char* className);
// Builds a list's index for a process with this main module; false (and no index: the entries are
// then searched one by one) when it finds no memory. BuildClassIndexes does it for every list.
bool BuildClassIndex(ClassList& list, const Char* modulePath, const Char* moduleName);
void BuildClassIndexes(SettingsSet& set);
void ClassListFree(ClassList& list);

// The fixed entries of the built-in lists.
void AddBuiltInClasses(SettingsSet& set);
// Loaded with or without the settings key: a modern window is never ours to scroll.
void AddModernInputSiteClasses(SettingsSet& set);
void FreeAllClassLists(SettingsSet& set);

}  // namespace vorlix::hook
