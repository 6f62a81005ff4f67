#include "service_settings.h"

#include <windows.h>

#include "settings_schema.h"
#include "wide_text.h"

namespace vorlix::service {
namespace {

// RegGetValueW with RRF_RT_REG_DWORD refuses any other type and any size but four bytes.
std::uint32_t StoredDword(const schema::Char* valueName, std::uint32_t defaultValue) {
  DWORD value = 0;
  DWORD size = sizeof(value);
  if (RegGetValueW(HKEY_CURRENT_USER, win::Wide(schema::kSettingsKey), win::Wide(valueName), RRF_RT_REG_DWORD,
                   nullptr, &value, &size) != ERROR_SUCCESS) {
    return defaultValue;
  }
  return value;
}

bool StoredSwitch(const schema::Switch& setting) {
  return StoredDword(setting.valueName, setting.defaultOn ? 1 : 0) != 0;
}

}  // namespace

ServiceSettings ReadServiceSettings() {
  return ServiceSettings{StoredSwitch(schema::kShowNotificationIcon), StoredSwitch(schema::kPauseInFullScreen),
                         StoredDword(schema::kPauseHotKeyValue, 0)};
}

}  // namespace vorlix::service
