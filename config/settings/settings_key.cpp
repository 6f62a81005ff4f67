#include "settings_key.h"

#include "settings_schema.h"
#include "wide_text.h"

namespace {

SettingsKeyOpener& Override() {
  static SettingsKeyOpener opener;
  return opener;
}

}  // namespace

LONG OpenSettingsKey(vorlix::win::UniqueKey& key) {
  if (Override()) return Override()(key.put());
  return ::RegCreateKeyExW(HKEY_CURRENT_USER, vorlix::win::Wide(vorlix::schema::kSettingsKey), 0, nullptr,
                           REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, key.put(), nullptr);
}

void SetSettingsKeyOpenerForTesting(SettingsKeyOpener opener) { Override() = std::move(opener); }
