// The Options page tests' view of the real settings key in Wine's registry: cleared before each
// case, arranged with values of any type, and read back without the page's own accessors.
#pragma once

#include <windows.h>
#include <shlwapi.h>

#include <optional>
#include <vector>

#include "settings_schema.h"
#include "unique_handle.h"
#include "wide_text.h"

namespace options_registry {

inline const wchar_t* const kKeyPath = vorlix::win::Wide(vorlix::schema::kSettingsKey);
inline const wchar_t* const kTransferFocus = vorlix::win::Wide(vorlix::schema::kTransferFocus.valueName);
inline const wchar_t* const kRequireForeground = vorlix::win::Wide(vorlix::schema::kRequireForegroundWindow.valueName);
inline const wchar_t* const kRequireWheelable = vorlix::win::Wide(vorlix::schema::kRequireWheelableWindow.valueName);
inline const wchar_t* const kHorizontalWheel = vorlix::win::Wide(vorlix::schema::kHorizontalWheel.valueName);
inline const wchar_t* const kShowNotificationIcon = vorlix::win::Wide(vorlix::schema::kShowNotificationIcon.valueName);
inline const wchar_t* const kPauseInFullScreen = vorlix::win::Wide(vorlix::schema::kPauseInFullScreen.valueName);
inline const wchar_t* const kPauseHotKey = vorlix::win::Wide(vorlix::schema::kPauseHotKeyValue);
// What Apply writes: the four switches, the service's two and the pause hotkey.
inline constexpr DWORD kValuesWritten = 7;

inline void DeleteSettingsKey() { ::SHDeleteKeyW(HKEY_CURRENT_USER, kKeyPath); }

inline bool SettingsKeyExists() {
  vorlix::win::UniqueKey key;
  return ::RegOpenKeyExW(HKEY_CURRENT_USER, kKeyPath, 0, KEY_READ, key.put()) == ERROR_SUCCESS;
}

inline void WriteValue(const wchar_t* name, DWORD type, const std::vector<BYTE>& data) {
  vorlix::win::UniqueKey key;
  ::RegCreateKeyExW(HKEY_CURRENT_USER, kKeyPath, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, key.put(), nullptr);
  ::RegSetValueExW(key.get(), name, 0, type, data.data(), static_cast<DWORD>(data.size()));
}

inline void WriteDword(const wchar_t* name, DWORD value) {
  const auto* bytes = reinterpret_cast<const BYTE*>(&value);
  WriteValue(name, REG_DWORD, std::vector<BYTE>(bytes, bytes + sizeof(value)));
}

// The value when it is a four-byte REG_DWORD; nothing when it is missing or anything else.
inline std::optional<DWORD> ReadDword(const wchar_t* name) {
  vorlix::win::UniqueKey key;
  if (::RegOpenKeyExW(HKEY_CURRENT_USER, kKeyPath, 0, KEY_READ, key.put()) != ERROR_SUCCESS) return std::nullopt;
  DWORD type = 0;
  DWORD value = 0;
  DWORD size = sizeof(value);
  if (::RegQueryValueExW(key.get(), name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) != ERROR_SUCCESS ||
      type != REG_DWORD || size != sizeof(value)) {
    return std::nullopt;
  }
  return value;
}

inline DWORD ValueCount() {
  vorlix::win::UniqueKey key;
  if (::RegOpenKeyExW(HKEY_CURRENT_USER, kKeyPath, 0, KEY_READ, key.put()) != ERROR_SUCCESS) return 0;
  DWORD values = 0;
  ::RegQueryInfoKeyW(key.get(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &values, nullptr, nullptr,
                     nullptr, nullptr);
  return values;
}

}  // namespace options_registry
