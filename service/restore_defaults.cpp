#include "restore_defaults.h"

#include <windows.h>

#include <string>
#include <vector>

#include "settings_schema.h"
#include "unique_handle.h"
#include "wide_text.h"

namespace vorlix::service {
namespace {

using win::UniqueKey;
using win::Wide;

// Value names are at most 16383 characters long.
constexpr DWORD kLongestValueName = 16383;

UniqueKey CreateKey(HKEY parent, const char16_t* path) {
  UniqueKey key;
  if (RegCreateKeyExW(parent, Wide(path), 0, nullptr, 0, KEY_QUERY_VALUE | KEY_SET_VALUE | KEY_CREATE_SUB_KEY,
                      nullptr, key.put(), nullptr) != ERROR_SUCCESS) {
    return UniqueKey();
  }
  return key;
}

bool WriteSwitch(HKEY key, const schema::Switch& setting) {
  // Overwrites a value of any type: a switch stored as text or binary becomes a proper DWORD.
  const DWORD data = setting.defaultOn ? 1 : 0;
  return RegSetValueExW(key, Wide(setting.valueName), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&data),
                        sizeof data) == ERROR_SUCCESS;
}

// Every value of the subkey is deleted; the subkey itself stays, empty.
bool EmptySubkey(HKEY settings, const char16_t* name) {
  UniqueKey subkey = CreateKey(settings, name);
  if (!subkey) return false;
  // Names are collected first: deleting while enumerating by index would skip values.
  std::vector<std::wstring> names;
  std::wstring buffer(kLongestValueName + 1, L'\0');
  for (DWORD index = 0;; ++index) {
    DWORD length = static_cast<DWORD>(buffer.size());
    const LONG status = RegEnumValueW(subkey.get(), index, buffer.data(), &length, nullptr, nullptr, nullptr, nullptr);
    if (status == ERROR_NO_MORE_ITEMS) break;
    if (status != ERROR_SUCCESS) return false;
    names.emplace_back(buffer.data(), length);
  }
  bool allDeleted = true;
  for (const std::wstring& valueName : names) {
    if (RegDeleteValueW(subkey.get(), valueName.c_str()) != ERROR_SUCCESS) allDeleted = false;
  }
  return allDeleted;
}

}  // namespace

bool RestoreDefaultSettings() {
  UniqueKey settings = CreateKey(HKEY_CURRENT_USER, schema::kSettingsKey);
  if (!settings) return false;
  bool restored = true;
  for (const schema::Switch& setting : schema::kSwitches) restored = WriteSwitch(settings.get(), setting) && restored;
  restored = EmptySubkey(settings.get(), schema::kSpecialWndClassesSubkey) && restored;
  restored = EmptySubkey(settings.get(), schema::kExcludeApplicationsSubkey) && restored;
  return restored;
}

}  // namespace vorlix::service
