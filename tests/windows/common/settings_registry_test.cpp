// The settings schema against Wine's real registry: what a page writes is what the hook reads.
#include <windows.h>

#include <gtest/gtest.h>

#include "settings_schema.h"
#include "unique_handle.h"
#include "wide_text.h"

namespace vorlix {
namespace {

using win::UniqueKey;
using win::Wide;

UniqueKey CreateSettingsKey(const char16_t* subkey = nullptr) {
  std::wstring path = Wide(schema::kSettingsKey);
  if (subkey) path += L"\\" + std::wstring(Wide(subkey));
  UniqueKey key;
  EXPECT_EQ(ERROR_SUCCESS, RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                                           nullptr, key.put(), nullptr));
  return key;
}

TEST(SettingsRegistry, SwitchesRoundTripAsDwords) {
  UniqueKey key = CreateSettingsKey();
  ASSERT_TRUE(key);
  DWORD written = 0;
  for (const schema::Switch& s : schema::kSwitches) {
    ASSERT_EQ(ERROR_SUCCESS, RegSetValueExW(key.get(), Wide(s.valueName), 0, REG_DWORD,
                                            reinterpret_cast<const BYTE*>(&written), sizeof written));
    ++written;
  }
  DWORD expected = 0;
  for (const schema::Switch& s : schema::kSwitches) {
    DWORD type = 0, data = 0xFFFFFFFF, size = sizeof data;
    ASSERT_EQ(ERROR_SUCCESS, RegQueryValueExW(key.get(), Wide(s.valueName), nullptr, &type,
                                              reinterpret_cast<BYTE*>(&data), &size));
    EXPECT_EQ(DWORD{REG_DWORD}, type);
    EXPECT_EQ(expected++, data);
    RegDeleteValueW(key.get(), Wide(s.valueName));
  }
}

TEST(SettingsRegistry, ClassRuleNamesKeepTheirCaseAndMatchWithout) {
  UniqueKey rules = CreateSettingsKey(schema::kSpecialWndClassesSubkey);
  ASSERT_TRUE(rules);
  const DWORD flags = schema::SWC_IFSCROLLBAR | schema::SWC_TRANSLATE;
  const wchar_t* name = L"<Prog.EXE>\\MyClass";
  ASSERT_EQ(ERROR_SUCCESS, RegSetValueExW(rules.get(), name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&flags),
                                          sizeof flags));
  // Registry value names compare without regard to case: the exclusion test relies on it.
  EXPECT_EQ(ERROR_SUCCESS, RegQueryValueExW(rules.get(), L"<prog.exe>\\MYCLASS", nullptr, nullptr, nullptr, nullptr));

  wchar_t enumerated[schema::kRuleNameBufferChars];
  DWORD length = schema::kRuleNameBufferChars, type = 0, data = 0, size = sizeof data;
  ASSERT_EQ(ERROR_SUCCESS, RegEnumValueW(rules.get(), 0, enumerated, &length, nullptr, &type,
                                         reinterpret_cast<BYTE*>(&data), &size));
  EXPECT_STREQ(name, enumerated);
  EXPECT_EQ(flags, data);
  RegDeleteValueW(rules.get(), name);
}

}  // namespace
}  // namespace vorlix
