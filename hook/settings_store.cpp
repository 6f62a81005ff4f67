#include "settings_store.h"

#include <atomic>
#include <cstring>

#include "class_list.h"
#include "library_entry.h"
#include "process_state.h"
#include "scoped_key.h"
#include "scoped_lock.h"
#include "settings_set.h"
#include "text.h"

namespace vorlix::hook {

namespace {

constexpr Char kPathSeparator = u'\\';
constexpr std::uint32_t kDwordBytes = sizeof(std::uint32_t);

// Set, with release order, once the first load has ended: a thread that sees it needs no lock to
// read the current set, which is never written again while it is current.
std::atomic<bool> settingsLoaded{false};
// The settings generation the current set was read under; stored, with release order, once that set
// is current.
std::atomic<std::uint32_t> loadedGeneration{0};
// Held by the one thread that builds a new set; the others go on with the current one meanwhile.
std::atomic<bool> reloading{false};

struct ModulePath {
  Char text[platform::kModulePathChars];
  std::uint32_t length;
};

ModulePath ReadModulePath();
void StoreModulePath(const ModulePath& path, ProcessSettings& settings);
void ReadSettingsKey(SettingsSet& set);
void Reload(std::uint32_t generation);

}  // namespace

bool LoadSettingsOnce() {
  // Read before the settings: a change made while they are read is then met again at the next turn.
  const std::uint32_t generation = SettingsGeneration();
  if (settingsLoaded.load(std::memory_order_acquire)) {
    if (loadedGeneration.load(std::memory_order_acquire) != generation) Reload(generation);
    return CurrentSettings().processActive;
  }
  // GetModuleFileNameW takes the loader lock. Read under the settings lock, it would deadlock with
  // a thread that holds the loader lock (a library loading here) and waits for the settings lock.
  const ModulePath path = ReadModulePath();
  ScopedLock held(settingsLock);
  ProcessSettings& settings = CurrentSettings();
  if (settings.needLoad) {
    // Whatever happens below, the first load is not tried again; later ones come with a generation.
    settings.needLoad = false;
    StoreModulePath(path, settings);
    ReadSettingsKey(CurrentSet());
    loadedGeneration.store(generation, std::memory_order_relaxed);
    settingsLoaded.store(true, std::memory_order_release);
  }
  return settings.processActive;
}

void ResetProcessSettings() {
  ResetSettingsSets();
  settingsLoaded.store(false, std::memory_order_relaxed);
  loadedGeneration.store(0, std::memory_order_relaxed);
  reloading.store(false, std::memory_order_relaxed);
}

bool IsHookActiveHere() {
  if (ownProcessId == InstallerProcessId()) return false;
  return LoadSettingsOnce();
}

void DistributeRule(SettingsSet& set, const Char* name, std::uint32_t flags) {
  using namespace schema;
  if (flags & (SWC_ALWAYS | SWC_IFSCROLLBAR)) {
    if (flags & SWC_ALWAYS) ClassListAdd(set.always, name);
    if (flags & SWC_TRANSLATE) ClassListAdd(set.translate, name);
  } else if (flags & SWC_NEVER) {
    ClassListAdd(set.never, name);
  }
  if (flags & SWC_FOCUS) {
    ClassListAdd(set.focus, name);
  } else if (flags & SWC_NOFOCUS) {
    ClassListAdd(set.noFocus, name);
  }
}

namespace {

bool IsExcluded(platform::RegistryKey settingsKey, const ProcessSettings& settings);
bool ReadSwitch(platform::RegistryKey settingsKey, const schema::Switch& setting);
void ReadClassRules(platform::RegistryKey settingsKey, SettingsSet& set);

ModulePath ReadModulePath() {
  ModulePath path;
  path.length = platform::MainModulePath(path.text, platform::kModulePathChars);
  return path;
}

void StoreModulePath(const ModulePath& path, ProcessSettings& settings) {
  // A cut path names some other file: it must neither exclude this process nor match a rule.
  if (path.length >= platform::kModulePathChars) return;
  CopyText(settings.modulePath, path.text, TextLength(path.text));
  const Char* lastSeparator = nullptr;
  for (const Char* c = settings.modulePath; *c != u'\0'; ++c) {
    if (*c == kPathSeparator) lastSeparator = c;
  }
  if (lastSeparator == nullptr) return;
  CopyText(settings.moduleName, lastSeparator + 1, TextLength(lastSeparator + 1));
}

// A turn of another thread may be using the set that was current before: the spare one is rebuilt
// only when none is, else the reload waits for a later turn.
void Reload(std::uint32_t generation) {
  if (reloading.exchange(true, std::memory_order_acquire)) return;
  SettingsSet& next = SpareSet();
  if (next.users.load() == 0) {
    const ProcessSettings& current = CurrentSettings();
    FreeAllClassLists(next);
    next.settings = ProcessSettings{};
    next.settings.needLoad = false;
    std::memcpy(next.settings.modulePath, current.modulePath, sizeof next.settings.modulePath);
    std::memcpy(next.settings.moduleName, current.moduleName, sizeof next.settings.moduleName);
    ReadSettingsKey(next);
    MakeSpareCurrent();
    loadedGeneration.store(generation, std::memory_order_release);
  }
  reloading.store(false, std::memory_order_release);
}

void ReadSettingsKey(SettingsSet& set) {
  ProcessSettings& settings = set.settings;
  AddModernInputSiteClasses(set);
  const ScopedKey settingsKey(platform::OpenCurrentUserKey(schema::kSettingsKey));
  // Without the key everything keeps its initial value, and the other built-in lists stay empty.
  if (!settingsKey) {
    BuildClassIndex(set.modernInputSite, settings.modulePath, settings.moduleName);
    return;
  }
  if (IsExcluded(settingsKey.get(), settings)) settings.processActive = false;
  settings.transferFocus = ReadSwitch(settingsKey.get(), schema::kTransferFocus);
  settings.requireForegroundWindow = ReadSwitch(settingsKey.get(), schema::kRequireForegroundWindow);
  settings.requireWheelableWindow = ReadSwitch(settingsKey.get(), schema::kRequireWheelableWindow);
  settings.horizontalWheel = ReadSwitch(settingsKey.get(), schema::kHorizontalWheel);
  ReadClassRules(settingsKey.get(), set);
  BuildClassIndexes(set);
}

bool HasValueNamed(platform::RegistryKey key, const Char* name);

bool IsExcluded(platform::RegistryKey settingsKey, const ProcessSettings& settings) {
  const ScopedKey excluded(platform::OpenSubkey(settingsKey, schema::kExcludeApplicationsSubkey));
  if (!excluded) return false;
  return HasValueNamed(excluded.get(), settings.modulePath) || HasValueNamed(excluded.get(), settings.moduleName);
}

// An empty name would ask for the key's default value, which names no program.
bool HasValueNamed(platform::RegistryKey key, const Char* name) {
  return name[0] != u'\0' && platform::ValueExists(key, name);
}

bool ReadSwitch(platform::RegistryKey settingsKey, const schema::Switch& setting) {
  std::uint8_t data[kDwordBytes] = {};
  std::uint32_t type = 0;
  std::uint32_t size = kDwordBytes;
  const platform::RegistryStatus status = platform::QueryValue(settingsKey, setting.valueName, type, data, size);
  if (status != platform::RegistryStatus::success || type != platform::kRegDword || size != kDwordBytes) {
    return setting.defaultOn;
  }
  std::uint32_t value = 0;
  std::memcpy(&value, data, sizeof value);
  return value != 0;
}

void ReadClassRules(platform::RegistryKey settingsKey, SettingsSet& set) {
  AddBuiltInClasses(set);
  const ScopedKey rules(platform::OpenSubkey(settingsKey, schema::kSpecialWndClassesSubkey));
  if (!rules) return;
  Char name[schema::kRuleNameBufferChars];
  for (std::uint32_t index = 0;; ++index) {
    std::uint8_t data[kDwordBytes] = {};
    std::uint32_t nameChars = schema::kRuleNameBufferChars;
    std::uint32_t type = 0;
    std::uint32_t size = kDwordBytes;
    const platform::RegistryStatus status =
        platform::EnumValue(rules.get(), index, name, nameChars, type, data, size);
    // A name or a data block too long for the buffers is skipped, so that the rules after it count.
    if (status == platform::RegistryStatus::moreData) continue;
    if (status != platform::RegistryStatus::success) break;
    // A flag word of another type or size is no rule.
    if (type != platform::kRegDword || size != kDwordBytes) continue;
    // A counted name with a NUL inside (written through the native interface) would match as its
    // leading text, a class that no rule names.
    if (TextLength(name) != nameChars) continue;
    std::uint32_t flags = 0;
    std::memcpy(&flags, data, sizeof flags);
    DistributeRule(set, name, flags);
  }
}

}  // namespace

}  // namespace vorlix::hook
