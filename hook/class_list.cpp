#include "class_list.h"

#include <cstddef>

#include "scoped_lock.h"
#include "settings_store.h"
#include "text.h"

namespace vorlix::hook {

ClassList AlwaysClasses;
ClassList NeverClasses;
ClassList TranslateClasses;
ClassList FocusClasses;
ClassList NoFocusClasses;
ClassList MultilineEditClasses;
ClassList NoFocusParentClasses;
ClassList NoTargetParentClasses;

namespace {

constexpr std::uint32_t kGrowthSlots = 32;
constexpr Char kQualifiedOpen = u'<';
constexpr Char kQualifiedClose = u'>';
constexpr Char kQualifiedSeparator = u'\\';

constexpr const Char* kMultilineEditBuiltIns[] = {u"EDIT",        u"RichEdit",      u"RichEdit20A",
                                                  u"RichEdit20W", u"RichEdit20WPT", u"RichEdit50W",
                                                  u"TRichEditViewer"};
constexpr const Char* kAutoSuggestDropdown = u"Auto-Suggest Dropdown";

bool GrowItems(ClassList& list);
Char* DuplicateText(const Char* text);
bool MatchesQualifiedEntry(const Char* entry, const Char* className, const Char* modulePath,
                           const Char* moduleName);

}  // namespace

bool ClassListAdd(ClassList& list, const Char* name) {
  if (list.count == list.capacity && !GrowItems(list)) return false;
  Char* copy = DuplicateText(name);
  if (copy == nullptr) return false;
  if (copy[0] == kQualifiedOpen) list.hasQualified = true;
  list.items[list.count++] = copy;
  return true;
}

bool MatchesClassName(const ClassList& list, const Char* className, const Char* modulePath,
                      const Char* moduleName, platform::LockId lock) {
  if (className[0] == u'\0') return false;
  ScopedLock held(lock);
  if (list.hasQualified) {
    for (std::uint32_t i = 0; i < list.count; ++i) {
      if (MatchesQualifiedEntry(list.items[i], className, modulePath, moduleName)) return true;
    }
  }
  for (std::uint32_t i = 0; i < list.count; ++i) {
    if (platform::EqualNoCase(list.items[i], className)) return true;
  }
  return false;
}

bool WindowMatches(const ClassList& list, platform::Window w) {
  Char className[platform::kClassNameChars];
  if (platform::ClassNameOf(w, className, platform::kClassNameChars) == 0) return false;
  return MatchesClassName(list, className, processSettings.modulePath, processSettings.moduleName,
                          settingsLock);
}

void ClassListFree(ClassList& list) {
  for (std::uint32_t i = 0; i < list.count; ++i) platform::FreeBlock(list.items[i]);
  platform::FreeBlock(list.items);
  list = ClassList{};
}

void AddBuiltInClasses() {
  // A built-in entry that does not fit in memory is left out, like any other entry.
  for (const Char* name : kMultilineEditBuiltIns) ClassListAdd(MultilineEditClasses, name);
  ClassListAdd(NoFocusParentClasses, kAutoSuggestDropdown);
  ClassListAdd(NoTargetParentClasses, kAutoSuggestDropdown);
}

void FreeAllClassLists() {
  for (ClassList* list : {&AlwaysClasses, &NeverClasses, &TranslateClasses, &FocusClasses, &NoFocusClasses,
                          &MultilineEditClasses, &NoFocusParentClasses, &NoTargetParentClasses}) {
    ClassListFree(*list);
  }
}

namespace {

bool GrowItems(ClassList& list) {
  const std::size_t slots = std::size_t{list.capacity} + kGrowthSlots;
  void* grown = platform::ResizeBlock(list.items, slots * sizeof(Char*));
  if (grown == nullptr) return false;
  list.items = static_cast<Char**>(grown);
  list.capacity = static_cast<std::uint32_t>(slots);
  return true;
}

Char* DuplicateText(const Char* text) {
  const std::size_t length = TextLength(text);
  auto* copy = static_cast<Char*>(platform::ResizeBlock(nullptr, (length + 1) * sizeof(Char)));
  if (copy != nullptr) CopyText(copy, text, length);
  return copy;
}

// "<program>\class": matches when the class part equals className and the program part equals the
// module's full path or file name. Entries of any other shape are left to the plain pass.
bool MatchesQualifiedEntry(const Char* entry, const Char* className, const Char* modulePath,
                           const Char* moduleName) {
  if (entry[0] != kQualifiedOpen) return false;
  const Char* programStart = entry + 1;
  const Char* close = programStart;
  while (*close != u'\0' && *close != kQualifiedClose) ++close;
  if (*close != kQualifiedClose || close == programStart || close[1] != kQualifiedSeparator) return false;
  if (!platform::EqualNoCase(close + 2, className)) return false;

  // A program part that does not fit a module path buffer cannot equal the path or the name.
  const std::size_t programLength = static_cast<std::size_t>(close - programStart);
  if (programLength >= platform::kModulePathChars) return false;
  Char program[platform::kModulePathChars];
  CopyText(program, programStart, programLength);
  return platform::EqualNoCase(program, modulePath) || platform::EqualNoCase(program, moduleName);
}

}  // namespace

}  // namespace vorlix::hook
