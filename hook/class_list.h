// Lists of window class names, one per property a class rule can give, filled once per process
// by the settings load and matched on every wheel message.
#pragma once

#include <cstdint>

#include "platform.h"

namespace vorlix::hook {

using platform::Char;

struct ClassList {
  bool hasQualified = false;  // some entry starts with "<": only then is the qualified pass run
  Char** items = nullptr;     // owned copies, in the order added
  std::uint32_t count = 0;
  std::uint32_t capacity = 0;
};

// Filled from the class rules.
extern ClassList AlwaysClasses;
extern ClassList NeverClasses;
extern ClassList TranslateClasses;
extern ClassList FocusClasses;
extern ClassList NoFocusClasses;
// Built-in entries only.
extern ClassList MultilineEditClasses;
extern ClassList NoFocusParentClasses;
extern ClassList NoTargetParentClasses;

// Appends a copy of name; false when memory runs out (the entries are then unchanged).
bool ClassListAdd(ClassList& list, const Char* name);
bool MatchesClassName(const ClassList& list, const Char* className, const Char* modulePath,
                      const Char* moduleName, platform::LockId lock);
// Matches w's class name (at most 127 characters) in this process, under the settings lock.
bool WindowMatches(const ClassList& list, platform::Window w);
void ClassListFree(ClassList& list);

// The fixed entries of the three built-in lists.
void AddBuiltInClasses();
void FreeAllClassLists();

}  // namespace vorlix::hook
