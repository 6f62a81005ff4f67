// "vorlix_run.exe /restore" against Wine's real registry: whatever was there before, the switches
// end as DWORD defaults and both rule lists end empty.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "../hook/child_process.h"
#include "exit_codes.h"
#include "hook_library.h"
#include "settings_schema.h"
#include "unique_handle.h"
#include "wide_text.h"

namespace vorlix {
namespace {

using testing::RunChild;
using win::UniqueKey;
using win::Wide;

// Each test seeds the per-user settings key, or leaves it missing, then runs the program as a
// child process and reads the registry back through newly opened keys. The fixture deletes the
// whole settings tree before and after a test, so no test sees another's values. Seeding happens
// in an inner block, whose key handles go out of scope before the child starts. ExpectDefaults is
// the shared check after a successful restore, and single tests add what else must have survived
// or must not exist.
std::wstring SettingsPath(const char16_t* subkey = nullptr) {
  std::wstring path = Wide(schema::kSettingsKey);
  if (subkey) path += L"\\" + std::wstring(Wide(subkey));
  return path;
}

UniqueKey CreateKey(const std::wstring& path) {
  UniqueKey key;
  EXPECT_EQ(ERROR_SUCCESS, RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                                           key.put(), nullptr));
  return key;
}

// Any failure gives an empty key, not just a missing path, which lets the tests use this as an
// existence check.
UniqueKey OpenKey(const std::wstring& path) {
  UniqueKey key;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, key.put()) != ERROR_SUCCESS) return UniqueKey();
  return key;
}

// A failed ASSERT leaves only this helper; the calling test carries on with its next line.
void SetValue(HKEY key, const std::wstring& name, DWORD type, const void* data, DWORD size) {
  ASSERT_EQ(ERROR_SUCCESS, RegSetValueExW(key, name.c_str(), 0, type, static_cast<const BYTE*>(data), size)) << name;
}

void SetDword(HKEY key, const std::wstring& name, DWORD value) { SetValue(key, name, REG_DWORD, &value, sizeof value); }

void SetText(HKEY key, const std::wstring& name, const std::wstring& text) {
  // The size is in bytes and includes the terminating null: L"0" is stored as (1 + 1) * 2 = 4
  // bytes, as long as a DWORD, so only the type tells them apart.
  SetValue(key, name, REG_SZ, text.c_str(), static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
}

// Counts the values directly under the key, not its subkeys. A key that cannot be opened gives
// 0xFFFFFFFF, so expecting 0 also demands that the key exists.
DWORD ValueCount(const std::wstring& path) {
  UniqueKey key = OpenKey(path);
  if (!key) return ~DWORD{0};
  DWORD count = ~DWORD{0};
  RegQueryInfoKeyW(key.get(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &count, nullptr, nullptr, nullptr,
                   nullptr);
  return count;
}

struct StoredValue {
  DWORD type = REG_NONE;
  std::vector<BYTE> data;
};

std::optional<StoredValue> ReadValue(const std::wstring& path, const wchar_t* name) {
  UniqueKey key = OpenKey(path);
  if (!key) return std::nullopt;
  StoredValue value;
  DWORD size = 0;
  // With no buffer this call only reports the size, which the second call needs to fill the
  // vector.
  if (RegQueryValueExW(key.get(), name, nullptr, &value.type, nullptr, &size) != ERROR_SUCCESS) return std::nullopt;
  value.data.resize(size);
  if (RegQueryValueExW(key.get(), name, nullptr, &value.type, value.data.data(), &size) != ERROR_SUCCESS) {
    return std::nullopt;
  }
  value.data.resize(size);
  return value;
}

std::optional<DWORD> Restore(const wchar_t* argument = L"/restore") {
  return RunChild(hook::PathBesideProgram(L"vorlix_run.exe"), argument);
}

class RestoreDefaults : public ::testing::Test {
 protected:
  // The result is ignored because a missing key is a normal start. The call removes the settings
  // key itself along with its subkeys.
  void SetUp() override { RegDeleteTreeW(HKEY_CURRENT_USER, SettingsPath().c_str()); }
  void TearDown() override { RegDeleteTreeW(HKEY_CURRENT_USER, SettingsPath().c_str()); }

  void ExpectDefaults() const {
    for (const schema::Switch& setting : schema::kSwitches) {
      const std::optional<StoredValue> value = ReadValue(SettingsPath(), Wide(setting.valueName));
      ASSERT_TRUE(value) << Wide(setting.valueName);
      EXPECT_EQ(DWORD{REG_DWORD}, value->type) << Wide(setting.valueName);
      // Must stay ahead of the memcpy, which reads four bytes whatever the vector holds.
      ASSERT_EQ(sizeof(DWORD), value->data.size()) << Wide(setting.valueName);
      DWORD data = 0;
      std::memcpy(&data, value->data.data(), sizeof data);
      EXPECT_EQ(setting.defaultOn ? 1u : 0u, data) << Wide(setting.valueName);
    }
    EXPECT_EQ(0u, ValueCount(SettingsPath(schema::kSpecialWndClassesSubkey)));
    EXPECT_EQ(0u, ValueCount(SettingsPath(schema::kExcludeApplicationsSubkey)));
  }
};

TEST_F(RestoreDefaults, ReplacesJunkSwitchesAndEmptiesBothLists) {
  {
    UniqueKey settings = CreateKey(SettingsPath());
    // Each switch wrong in its own way: off, stored as text, stored as eight bytes.
    SetDword(settings.get(), L"TransferFocus", 0);
    SetText(settings.get(), L"RequireForegroundWindow", L"0");
    const std::uint64_t wide = 1;
    // On little-endian Windows the first four bytes of this value read as 1, so only the type and
    // size checks can expose it if it is left in place.
    SetValue(settings.get(), L"RequireWheelableWindow", REG_QWORD, &wide, sizeof wide);
    SetDword(settings.get(), L"HorizontalWheel", 0);

    UniqueKey rules = CreateKey(SettingsPath(schema::kSpecialWndClassesSubkey));
    SetDword(rules.get(), L"Edit", schema::SWC_NEVER);
    SetDword(rules.get(), L"<notepad.exe>\\Edit", schema::SWC_ALWAYS | schema::SWC_TRANSLATE);
    SetText(rules.get(), L"NotADword", L"x");
    SetDword(rules.get(), std::wstring(600, L'L'), schema::SWC_ALWAYS);  // longer than the hook reads

    UniqueKey excluded = CreateKey(SettingsPath(schema::kExcludeApplicationsSubkey));
    SetDword(excluded.get(), L"notepad.exe", 0);
    SetText(excluded.get(), L"C:\\Program Files\\Some\\Program.exe", L"");
  }

  ASSERT_EQ(std::optional<DWORD>(service::kExitOk), Restore());
  ExpectDefaults();
}

TEST_F(RestoreDefaults, CreatesTheSettingsWhenThereAreNone) {
  ASSERT_FALSE(OpenKey(SettingsPath()));
  ASSERT_EQ(std::optional<DWORD>(service::kExitOk), Restore(L"/RESTORE"));
  ExpectDefaults();
}

TEST_F(RestoreDefaults, LeavesWhatItDoesNotOwnAlone) {
  {
    UniqueKey settings = CreateKey(SettingsPath());
    SetText(settings.get(), L"SomeOtherSetting", L"kept");
    // Creating the nested path also creates the list key above it, which gets no values of its
    // own.
    UniqueKey nested = CreateKey(SettingsPath(schema::kSpecialWndClassesSubkey) + L"\\Nested");
    SetDword(nested.get(), L"Inner", 7);
  }
  ASSERT_EQ(std::optional<DWORD>(service::kExitOk), Restore());
  ExpectDefaults();
  EXPECT_TRUE(ReadValue(SettingsPath(), L"SomeOtherSetting"));
  EXPECT_TRUE(ReadValue(SettingsPath(schema::kSpecialWndClassesSubkey) + L"\\Nested", L"Inner"));
}

TEST_F(RestoreDefaults, UnknownArgumentWritesNothing) {
  // One letter short of the real switch, so a prefix match would fail here.
  ASSERT_EQ(std::optional<DWORD>(service::kExitBadCommandLine), Restore(L"/restor"));
  EXPECT_FALSE(OpenKey(SettingsPath()));
}

}  // namespace
}  // namespace vorlix
