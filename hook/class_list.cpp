#include "class_list.h"

#include <cstddef>

#include "process_state.h"
#include "settings_set.h"
#include "scoped_lock.h"
#include "text.h"

namespace vorlix::hook {

namespace {

constexpr std::uint32_t kGrowthSlots = 32;
constexpr Char kQualifiedOpen = u'<';
constexpr Char kQualifiedClose = u'>';
constexpr Char kQualifiedSeparator = u'\\';

constexpr const Char* kMultilineEditBuiltIns[] = {u"EDIT",        u"RichEdit",      u"RichEdit20A",
                                                  u"RichEdit20W", u"RichEdit20WPT", u"RichEdit50W",
                                                  u"TRichEditViewer"};
constexpr const Char* kAutoSuggestDropdown = u"Auto-Suggest Dropdown";
// XAML, UWP and WinUI windows take the wheel only from the system's own pointer delivery and ignore a
// posted one, so a turn redirected to them would be lost. The hosts are listed with the input sites:
// the cursor may be over a part of the host (a title bar, a sink window) that no site covers.
constexpr const Char* kModernInputSiteBuiltIns[] = {
    u"Windows.UI.Core.CoreWindow",                      // a UWP app's content
    u"ApplicationFrameWindow",                          // the frame around a UWP app
    u"ApplicationFrameInputSinkWindow",                 // its input sink, over the content
    u"Windows.UI.Input.InputSite.WindowClass",          // a XAML island's input site
    u"Windows.UI.Composition.DesktopWindowContentBridge",  // the island's host in a Win32 window
    u"Microsoft.UI.Content.DesktopChildSiteBridge",     // a WinUI 3 window's content
};

bool GrowItems(ClassList& list);
Char* DuplicateText(const Char* text);
bool MatchesQualifiedEntry(const Char* entry, const Char* className, const Char* modulePath,
                           const Char* moduleName);
const Char* ClassPartFor(const Char* entry, const Char* modulePath, const Char* moduleName);
bool BuildIndex(ClassList& list, const Char* modulePath, const Char* moduleName);
void FreeIndex(ClassIndex& index);
bool IsPlainAscii(const Char* text);
std::uint32_t FoldedHash(const Char* text);
template <typename Action>
void ForEachList(SettingsSet& set, Action action) {
  for (ClassList* list : {&set.always, &set.never, &set.translate, &set.focus, &set.noFocus, &set.multilineEdit,
                          &set.noFocusParent, &set.noTargetParent, &set.modernInputSite}) {
    action(*list);
  }
}

}  // namespace

bool ClassListAdd(ClassList& list, const Char* name) {
  // An index no longer covers every entry: until it is built again, the entries are searched.
  if (list.index.built) FreeIndex(list.index);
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

WindowClass::WindowClass(platform::Window w, const Char* knownName) : window_(w), read_(true) {
  CopyText(name_, knownName, TextLength(knownName));
}

const Char* WindowClass::Name() {
  if (!read_) {
    read_ = true;
    if (platform::ClassNameOf(window_, name_, platform::kClassNameChars) == 0) name_[0] = u'\0';
  }
  return name_;
}

bool WindowMatches(const ClassList& list, platform::Window w) {
  WindowClass windowClass(w);
  return WindowMatches(list, windowClass);
}

bool WindowMatches(const ClassList& list, WindowClass& w) {
  // An empty list matches nothing: no need to ask the system for the name.
  if (list.count == 0) return false;
  const Char* className = w.Name();
  if (list.index.built) return IndexMatches(list.index, className);
  return MatchesClassName(list, className, CurrentSettings().modulePath, CurrentSettings().moduleName,
                          settingsLock);
}

bool IndexMatches(const ClassIndex& index, const Char* className) {
  if (className[0] == u'\0') return false;
  if (IsPlainAscii(className)) {
    const std::uint32_t hash = FoldedHash(className);
    for (std::uint32_t slot = hash & index.slotMask; index.slots[slot] != 0; slot = (slot + 1) & index.slotMask) {
      const ClassIndex::Name& candidate = index.hashed[index.slots[slot] - 1];
      if (candidate.hash == hash && platform::EqualNoCase(candidate.text, className)) return true;
    }
  } else {
    // Folding beyond A-Z, or characters the comparison ignores, may make any entry equal to it.
    for (std::uint32_t i = 0; i < index.hashedCount; ++i) {
      if (platform::EqualNoCase(index.hashed[i].text, className)) return true;
    }
  }
  for (std::uint32_t i = 0; i < index.unusualCount; ++i) {
    if (platform::EqualNoCase(index.unusual[i], className)) return true;
  }
  return false;
}

bool BuildClassIndex(ClassList& list, const Char* modulePath, const Char* moduleName) {
  if (BuildIndex(list, modulePath, moduleName)) return true;
  FreeIndex(list.index);
  return false;
}

void BuildClassIndexes(SettingsSet& set) {
  ForEachList(set, [&set](ClassList& list) { BuildClassIndex(list, set.settings.modulePath, set.settings.moduleName); });
}

void ClassListFree(ClassList& list) {
  FreeIndex(list.index);
  for (std::uint32_t i = 0; i < list.count; ++i) platform::FreeBlock(list.items[i]);
  platform::FreeBlock(list.items);
  list = ClassList{};
}

void AddBuiltInClasses(SettingsSet& set) {
  // A built-in entry that does not fit in memory is left out, like any other entry.
  for (const Char* name : kMultilineEditBuiltIns) ClassListAdd(set.multilineEdit, name);
  ClassListAdd(set.noFocusParent, kAutoSuggestDropdown);
  ClassListAdd(set.noTargetParent, kAutoSuggestDropdown);
}

void AddModernInputSiteClasses(SettingsSet& set) {
  for (const Char* name : kModernInputSiteBuiltIns) ClassListAdd(set.modernInputSite, name);
}

void FreeAllClassLists(SettingsSet& set) {
  ForEachList(set, [](ClassList& list) { ClassListFree(list); });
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
  const Char* classPart = ClassPartFor(entry, modulePath, moduleName);
  return classPart != nullptr && platform::EqualNoCase(classPart, className);
}

// The class part of a qualified entry that names this program; none for any other entry. A
// process's own path never changes, so this is decided once, at the load.
const Char* ClassPartFor(const Char* entry, const Char* modulePath, const Char* moduleName) {
  if (entry[0] != kQualifiedOpen) return nullptr;
  const Char* programStart = entry + 1;
  const Char* close = programStart;
  while (*close != u'\0' && *close != kQualifiedClose) ++close;
  if (*close != kQualifiedClose || close == programStart || close[1] != kQualifiedSeparator) return nullptr;

  // A program part that does not fit a module path buffer cannot equal the path or the name.
  const std::size_t programLength = static_cast<std::size_t>(close - programStart);
  if (programLength >= platform::kModulePathChars) return nullptr;
  Char program[platform::kModulePathChars];
  CopyText(program, programStart, programLength);
  if (!platform::EqualNoCase(program, modulePath) && !platform::EqualNoCase(program, moduleName)) return nullptr;
  return close + 2;
}

template <typename T>
T* Allocate(std::size_t count) {
  return static_cast<T*>(platform::ResizeBlock(nullptr, (count == 0 ? 1 : count) * sizeof(T)));
}

bool BuildIndex(ClassList& list, const Char* modulePath, const Char* moduleName) {
  ClassIndex& index = list.index;
  FreeIndex(index);
  // Each entry by its whole text (the plain pass), and by its class part when it names this program.
  const Char** names = Allocate<const Char*>(std::size_t{list.count} * 2);
  if (names == nullptr) return false;
  std::uint32_t nameCount = 0;
  std::uint32_t plainCount = 0;
  for (std::uint32_t i = 0; i < list.count; ++i) {
    names[nameCount++] = list.items[i];
    if (list.hasQualified) {
      if (const Char* classPart = ClassPartFor(list.items[i], modulePath, moduleName)) names[nameCount++] = classPart;
    }
  }
  for (std::uint32_t i = 0; i < nameCount; ++i) {
    if (IsPlainAscii(names[i])) ++plainCount;
  }
  std::uint32_t slotCount = 8;
  while (slotCount < plainCount * 2) slotCount *= 2;
  index.hashed = Allocate<ClassIndex::Name>(plainCount);
  index.slots = Allocate<std::uint32_t>(slotCount);
  index.unusual = Allocate<const Char*>(nameCount - plainCount);
  if (index.hashed == nullptr || index.slots == nullptr || index.unusual == nullptr) {
    platform::FreeBlock(names);
    return false;
  }
  index.slotMask = slotCount - 1;
  for (std::uint32_t slot = 0; slot < slotCount; ++slot) index.slots[slot] = 0;
  for (std::uint32_t i = 0; i < nameCount; ++i) {
    if (!IsPlainAscii(names[i])) {
      index.unusual[index.unusualCount++] = names[i];
      continue;
    }
    const std::uint32_t hash = FoldedHash(names[i]);
    index.hashed[index.hashedCount] = {names[i], hash};
    std::uint32_t slot = hash & index.slotMask;
    while (index.slots[slot] != 0) slot = (slot + 1) & index.slotMask;
    index.slots[slot] = ++index.hashedCount;
  }
  platform::FreeBlock(names);
  index.built = true;
  return true;
}

void FreeIndex(ClassIndex& index) {
  platform::FreeBlock(index.hashed);
  platform::FreeBlock(index.slots);
  platform::FreeBlock(index.unusual);
  index = ClassIndex{};
}

// Printable ASCII but for the hyphen and the apostrophe, which the system's comparison weighs
// specially: for such text, equal without regard to case means equal after folding A-Z.
bool IsPlainAscii(const Char* text) {
  for (; *text != u'\0'; ++text) {
    if (*text < 0x20 || *text > 0x7E || *text == u'-' || *text == u'\'') return false;
  }
  return true;
}

// FNV-1a over the text with A-Z folded.
std::uint32_t FoldedHash(const Char* text) {
  std::uint32_t hash = 2166136261u;
  for (; *text != u'\0'; ++text) {
    const Char c = (*text >= u'A' && *text <= u'Z') ? static_cast<Char>(*text - u'A' + u'a') : *text;
    hash = (hash ^ c) * 16777619u;
  }
  return hash;
}

}  // namespace

}  // namespace vorlix::hook
