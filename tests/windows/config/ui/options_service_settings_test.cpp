// The Options page's settings for the wheel service itself, against Wine's real registry: the
// notification-area icon and the full-screen pause at their defaults, the pause hotkey as stored
// and as chosen (refused while another program holds it), and "Start Vorlix when I sign in" in the
// Run value that the installer writes.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>
#include <prsht.h>

#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "cfg_property_sheet.h"
#include "options_registry.h"
#include "options_sheet_steps.h"
#include "resource.h"
#include "string_resource.h"
#include "ui_test_support.h"
#include "unique_handle.h"

namespace {

using namespace options_registry;
using namespace options_steps;

// The Run value as the package test finds it after an installation that starts Vorlix at sign-in:
// named "Vorlix" under the user's Run key, holding the service's full path in quotes. Spelled out
// here rather than taken from the program, so that a change on either side shows.
constexpr const wchar_t* kRunKey = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
constexpr const wchar_t* kRunValue = L"Vorlix";

constexpr DWORD kGenerousWaitMs = 30000;

// Ctrl+Shift+Alt+P as a hotkey control reports it, and as RegisterHotKey takes it.
constexpr DWORD kCtrlShiftAltP = ((HOTKEYF_CONTROL | HOTKEYF_SHIFT | HOTKEYF_ALT) << 8) | 'P';
constexpr UINT kCtrlShiftAltModifiers = MOD_CONTROL | MOD_SHIFT | MOD_ALT;

struct RunValue {
  DWORD type = REG_NONE;
  std::vector<BYTE> data;
  bool operator==(const RunValue&) const = default;
};

std::optional<RunValue> ReadRunValue() {
  vorlix::win::UniqueKey key;
  if (::RegOpenKeyExW(HKEY_CURRENT_USER, kRunKey, 0, KEY_QUERY_VALUE, key.put()) != ERROR_SUCCESS) return std::nullopt;
  DWORD size = 0;
  RunValue value;
  if (::RegQueryValueExW(key.get(), kRunValue, nullptr, &value.type, nullptr, &size) != ERROR_SUCCESS) {
    return std::nullopt;
  }
  value.data.resize(size);
  if (::RegQueryValueExW(key.get(), kRunValue, nullptr, &value.type, value.data.data(), &size) != ERROR_SUCCESS) {
    return std::nullopt;
  }
  value.data.resize(size);
  return value;
}

void WriteRunValue(const RunValue& value) {
  vorlix::win::UniqueKey key;
  ASSERT_EQ(::RegCreateKeyExW(HKEY_CURRENT_USER, kRunKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, key.put(), nullptr),
            ERROR_SUCCESS);
  ASSERT_EQ(::RegSetValueExW(key.get(), kRunValue, 0, value.type, value.data.data(),
                             static_cast<DWORD>(value.data.size())),
            ERROR_SUCCESS);
}

void DeleteRunValue() {
  vorlix::win::UniqueKey key;
  if (::RegOpenKeyExW(HKEY_CURRENT_USER, kRunKey, 0, KEY_SET_VALUE, key.put()) == ERROR_SUCCESS) {
    ::RegDeleteValueW(key.get(), kRunValue);
  }
}

RunValue StringValue(const std::wstring& text) {
  const auto* bytes = reinterpret_cast<const BYTE*>(text.c_str());
  return {REG_SZ, std::vector<BYTE>(bytes, bytes + (text.size() + 1) * sizeof(wchar_t))};
}

std::wstring TextOf(const RunValue& value) {
  std::wstring text(reinterpret_cast<const wchar_t*>(value.data.data()), value.data.size() / sizeof(wchar_t));
  while (!text.empty() && text.back() == L'\0') text.pop_back();
  return text;
}

// This folder's service as the installer names it: the test program lies beside vorlix_cfg.exe,
// and so in the folder the page counts as its own.
std::wstring OwnServiceCommand() {
  wchar_t path[MAX_PATH] = {};
  ::GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring folder(path);
  folder.erase(folder.find_last_of(L'\\'));
  return L"\"" + folder + L"\\vorlix_run.exe\"";
}

bool SameText(const std::wstring& a, const std::wstring& b) {
  return ::CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(), static_cast<int>(b.size()), TRUE) ==
         CSTR_EQUAL;
}

bool RunKeyExists() {
  vorlix::win::UniqueKey key;
  return ::RegOpenKeyExW(HKEY_CURRENT_USER, kRunKey, 0, KEY_QUERY_VALUE, key.put()) == ERROR_SUCCESS;
}

bool RunKeyIsEmpty() {
  vorlix::win::UniqueKey key;
  if (::RegOpenKeyExW(HKEY_CURRENT_USER, kRunKey, 0, KEY_QUERY_VALUE, key.put()) != ERROR_SUCCESS) return false;
  DWORD subkeys = 0;
  DWORD values = 0;
  ::RegQueryInfoKeyW(key.get(), nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr, &values, nullptr, nullptr,
                     nullptr, nullptr);
  return subkeys == 0 && values == 0;
}

// The prefix's own Run value (and key), put back whatever a case did to them.
class RunValueKeeper {
 public:
  RunValueKeeper() : m_keyExisted(RunKeyExists()), m_saved(ReadRunValue()) { DeleteRunValue(); }
  RunValueKeeper(const RunValueKeeper&) = delete;
  RunValueKeeper& operator=(const RunValueKeeper&) = delete;
  ~RunValueKeeper() {
    if (m_saved) {
      WriteRunValue(*m_saved);
    } else {
      DeleteRunValue();
      if (!m_keyExisted && RunKeyIsEmpty()) ::RegDeleteKeyW(HKEY_CURRENT_USER, kRunKey);
    }
  }

 private:
  bool m_keyExisted;
  std::optional<RunValue> m_saved;
};

// Holds a hotkey from a thread of its own, as another program would, until it goes.
class HotKeyHolder {
 public:
  HotKeyHolder(UINT modifiers, UINT key)
      : m_ready(::CreateEventW(nullptr, TRUE, FALSE, nullptr)), m_release(::CreateEventW(nullptr, TRUE, FALSE, nullptr)) {
    m_thread = std::thread([this, modifiers, key] {
      MSG msg;
      // Hotkeys of a thread are posted to its queue: it needs one before it registers.
      ::PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE);
      m_held = ::RegisterHotKey(nullptr, 1, modifiers, key) != FALSE;
      ::SetEvent(m_ready.get());
      ::WaitForSingleObject(m_release.get(), INFINITE);
      if (m_held) ::UnregisterHotKey(nullptr, 1);
    });
    ::WaitForSingleObject(m_ready.get(), kGenerousWaitMs);
  }
  HotKeyHolder(const HotKeyHolder&) = delete;
  HotKeyHolder& operator=(const HotKeyHolder&) = delete;
  ~HotKeyHolder() {
    ::SetEvent(m_release.get());
    m_thread.join();
  }
  bool held() const { return m_held; }

 private:
  vorlix::win::UniqueEvent m_ready;
  vorlix::win::UniqueEvent m_release;
  bool m_held = false;
  std::thread m_thread;
};

DWORD ShownHotKey(HWND page) {
  return static_cast<DWORD>(::SendDlgItemMessageW(page, IDC_PAUSE_HOTKEY, HKM_GETHOTKEY, 0, 0)) & 0xFFFF;
}
// As a key pressed in the control: the new value, and the change it reports to the page.
void ChooseHotKey(HWND page, DWORD value) {
  const HWND control = ::GetDlgItem(page, IDC_PAUSE_HOTKEY);
  ::SendMessageW(control, HKM_SETHOTKEY, value, 0);
  ::SendMessageW(page, WM_COMMAND, MAKEWPARAM(IDC_PAUSE_HOTKEY, EN_CHANGE), reinterpret_cast<LPARAM>(control));
}


class OptionsServiceSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DeleteSettingsKey();
    m_service.Install();
  }
  void TearDown() override { DeleteSettingsKey(); }

  RunValueKeeper m_runValue;
  FakeService m_service;
  BoxRecorder m_boxes;
};

TEST_F(OptionsServiceSettingsTest, AFreshMachineShowsTheIconOnNoPauseNoHotKeyNoSignInStartAndApplyWritesThat) {
  bool icon = false, fullScreen = true, signIn = true;
  DWORD hotKey = 99;
  RunOptionsSheet({[&](HWND sheet, HWND page) {
    icon = IsChecked(page, IDC_SHOW_NOTIFICATION_ICON);
    fullScreen = IsChecked(page, IDC_PAUSE_IN_FULL_SCREEN);
    signIn = IsChecked(page, IDC_START_AT_SIGN_IN);
    hotKey = ShownHotKey(page);
    Click(page, IDC_REQUIRE_WHEELABLE);
    PressApply(sheet);
  }});

  EXPECT_TRUE(icon);
  EXPECT_FALSE(fullScreen);
  EXPECT_FALSE(signIn);
  EXPECT_EQ(hotKey, 0u);
  EXPECT_EQ(ReadDword(kShowNotificationIcon), std::optional<DWORD>(1));
  EXPECT_EQ(ReadDword(kPauseInFullScreen), std::optional<DWORD>(0));
  EXPECT_EQ(ReadDword(kPauseHotKey), std::optional<DWORD>(0));
  EXPECT_EQ(ValueCount(), kValuesWritten);
  EXPECT_FALSE(ReadRunValue()) << "Apply wrote a start at sign-in nobody asked for";
  EXPECT_TRUE(m_boxes.boxes.empty());
}

TEST_F(OptionsServiceSettingsTest, TickingBothServiceSwitchesWritesThemTheOtherWayRound) {
  RunOptionsSheet({[&](HWND sheet, HWND page) {
    Click(page, IDC_SHOW_NOTIFICATION_ICON);
    Click(page, IDC_PAUSE_IN_FULL_SCREEN);
    PressApply(sheet);
  }});

  EXPECT_EQ(ReadDword(kShowNotificationIcon), std::optional<DWORD>(0));
  EXPECT_EQ(ReadDword(kPauseInFullScreen), std::optional<DWORD>(1));
}

struct StoredHotKeyCase {
  const char* name;
  DWORD type;
  std::vector<BYTE> data;
  DWORD shown;
};
std::ostream& operator<<(std::ostream& out, const StoredHotKeyCase& c) { return out << c.name; }

class StoredHotKeyTest : public OptionsServiceSettingsTest, public ::testing::WithParamInterface<StoredHotKeyCase> {};

TEST_P(StoredHotKeyTest, ShowsInTheControlAndIsWrittenBackAsShown) {
  const StoredHotKeyCase& c = GetParam();
  WriteValue(kPauseHotKey, c.type, c.data);
  DWORD shown = 0xDEAD;
  RunOptionsSheet({[&](HWND sheet, HWND page) {
    shown = ShownHotKey(page);
    Click(page, IDC_REQUIRE_WHEELABLE);
    Click(page, IDC_REQUIRE_WHEELABLE);
    PressApply(sheet);
  }});

  EXPECT_EQ(shown, c.shown);
  EXPECT_EQ(ReadDword(kPauseHotKey), std::optional<DWORD>(c.shown));
  EXPECT_TRUE(m_boxes.boxes.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Values, StoredHotKeyTest,
    ::testing::Values(StoredHotKeyCase{"ctrl_shift_alt_p", REG_DWORD, {'P', 7, 0, 0}, kCtrlShiftAltP},
                      StoredHotKeyCase{"none", REG_DWORD, {0, 0, 0, 0}, 0},
                      StoredHotKeyCase{"string_reads_as_none", REG_SZ, {'P', 0, 7, 0}, 0},
                      StoredHotKeyCase{"too_short_reads_as_none", REG_DWORD, {'P', 7}, 0},
                      StoredHotKeyCase{"qword_reads_as_none", REG_QWORD, {'P', 7, 0, 0, 0, 0, 0, 0}, 0},
                      StoredHotKeyCase{"bits_above_the_control_word_read_as_none", REG_DWORD, {'P', 7, 1, 0}, 0}),
    [](const ::testing::TestParamInfo<StoredHotKeyCase>& info) { return std::string(info.param.name); });

TEST_F(OptionsServiceSettingsTest, AChosenHotKeyNobodyHoldsIsStoredOnApply) {
  RunOptionsSheet({[&](HWND sheet, HWND page) {
    ChooseHotKey(page, kCtrlShiftAltP);
    PressApply(sheet);
  }});

  EXPECT_EQ(ReadDword(kPauseHotKey), std::optional<DWORD>(kCtrlShiftAltP));
  EXPECT_TRUE(m_boxes.boxes.empty());
}

TEST_F(OptionsServiceSettingsTest, AHotKeyAnotherProgramHoldsIsRefusedWithItsNameAndNothingIsSaved) {
  HotKeyHolder other(kCtrlShiftAltModifiers, 'P');
  ASSERT_TRUE(other.held());
  bool applyStillEnabled = false;
  HWND pageShown = nullptr;
  HWND optionsPage = nullptr;
  RunOptionsSheet({[&](HWND sheet, HWND page) {
              Click(page, IDC_REQUIRE_WHEELABLE);
              ChooseHotKey(page, kCtrlShiftAltP);
              PressApply(sheet);
            },
            [&](HWND sheet, HWND page) {
              applyStillEnabled = ApplyEnabled(sheet);
              pageShown = reinterpret_cast<HWND>(::SendMessageW(sheet, PSM_GETCURRENTPAGEHWND, 0, 0));
              optionsPage = page;
            }});

  ASSERT_EQ(m_boxes.boxes.size(), 1u);
  EXPECT_NE(m_boxes.boxes[0].text.find(L"Ctrl+Shift+Alt+P"), std::wstring::npos) << m_boxes.boxes[0].text;
  EXPECT_EQ(m_boxes.boxes[0].text, FormatResourceString(IDS_ERR_HOTKEY_TAKEN, {L"Ctrl+Shift+Alt+P"}));
  EXPECT_TRUE(applyStillEnabled);
  EXPECT_EQ(pageShown, optionsPage);
  EXPECT_EQ(ValueCount(), 0u) << "the refused Apply saved something";
}

TEST_F(OptionsServiceSettingsTest, TheStoredHotKeyIsNotTriedAgainThoughTheRunningServiceHoldsIt) {
  WriteDword(kPauseHotKey, kCtrlShiftAltP);
  // As the running service holds it.
  HotKeyHolder service(kCtrlShiftAltModifiers, 'P');
  ASSERT_TRUE(service.held());
  RunOptionsSheet({[&](HWND sheet, HWND page) {
    Click(page, IDC_REQUIRE_WHEELABLE);
    PressApply(sheet);
  }});

  EXPECT_TRUE(m_boxes.boxes.empty());
  EXPECT_EQ(ReadDword(kPauseHotKey), std::optional<DWORD>(kCtrlShiftAltP));
  EXPECT_EQ(ReadDword(kRequireWheelable), std::optional<DWORD>(1));
}

enum class RunBefore { kNone, kOurs, kOursInCapitals, kGiven };
enum class RunAfter { kOurs, kAbsent, kUnchanged };

struct SignInCase {
  const char* name;
  RunBefore before;
  // The value for kGiven.
  RunValue given;
  bool shownTicked;
  bool clickSwitch;
  RunAfter after;
};
std::ostream& operator<<(std::ostream& out, const SignInCase& c) { return out << c.name; }

std::optional<RunValue> ValueBefore(const SignInCase& c) {
  std::wstring ours = OwnServiceCommand();
  switch (c.before) {
    case RunBefore::kNone:
      return std::nullopt;
    case RunBefore::kOurs:
      return StringValue(ours);
    case RunBefore::kOursInCapitals:
      ::CharUpperBuffW(ours.data(), static_cast<DWORD>(ours.size()));
      return StringValue(ours);
    case RunBefore::kGiven:
      break;
  }
  return c.given;
}

class SignInStartTest : public OptionsServiceSettingsTest, public ::testing::WithParamInterface<SignInCase> {};

TEST_P(SignInStartTest, ReadsTheRunValueAndWritesOrRemovesExactlyTheInstallersValue) {
  const SignInCase& c = GetParam();
  const std::optional<RunValue> before = ValueBefore(c);
  if (before) WriteRunValue(*before);
  bool ticked = !c.shownTicked;
  RunOptionsSheet({[&](HWND sheet, HWND page) {
    ticked = IsChecked(page, IDC_START_AT_SIGN_IN);
    // Something to apply either way.
    Click(page, IDC_REQUIRE_WHEELABLE);
    if (c.clickSwitch) Click(page, IDC_START_AT_SIGN_IN);
    PressApply(sheet);
  }});

  EXPECT_EQ(ticked, c.shownTicked);
  const std::optional<RunValue> after = ReadRunValue();
  switch (c.after) {
    case RunAfter::kOurs:
      ASSERT_TRUE(after);
      EXPECT_EQ(after->type, static_cast<DWORD>(REG_SZ));
      EXPECT_TRUE(SameText(TextOf(*after), OwnServiceCommand()))
          << "the Run value is " << ::testing::PrintToString(TextOf(*after));
      break;
    case RunAfter::kAbsent:
      EXPECT_FALSE(after);
      break;
    case RunAfter::kUnchanged:
      EXPECT_EQ(after, before);
      break;
  }
  EXPECT_TRUE(m_boxes.boxes.empty());
}

const RunValue kElsewhere = StringValue(L"\"C:\\Elsewhere\\Vorlix\\vorlix_run.exe\"");

INSTANTIATE_TEST_SUITE_P(
    Values, SignInStartTest,
    ::testing::Values(
        SignInCase{"none_reads_off_and_ticking_writes_ours", RunBefore::kNone, {}, false, true, RunAfter::kOurs},
        SignInCase{"none_stays_none", RunBefore::kNone, {}, false, false, RunAfter::kAbsent},
        SignInCase{"ours_reads_on_and_clearing_removes_it", RunBefore::kOurs, {}, true, true, RunAfter::kAbsent},
        SignInCase{"ours_stays_when_untouched", RunBefore::kOurs, {}, true, false, RunAfter::kUnchanged},
        SignInCase{"ours_in_capitals_reads_on", RunBefore::kOursInCapitals, {}, true, false, RunAfter::kUnchanged},
        SignInCase{"another_folders_reads_off_and_stays_when_untouched", RunBefore::kGiven, kElsewhere, false, false,
                   RunAfter::kUnchanged},
        SignInCase{"another_folders_is_replaced_by_ours_when_ticked", RunBefore::kGiven, kElsewhere, false, true,
                   RunAfter::kOurs},
        SignInCase{"another_program_reads_off", RunBefore::kGiven, StringValue(L"\"C:\\Tools\\other.exe\""), false,
                   false, RunAfter::kUnchanged},
        SignInCase{"a_dword_reads_off", RunBefore::kGiven, RunValue{REG_DWORD, {1, 0, 0, 0}}, false, false,
                   RunAfter::kUnchanged}),
    [](const ::testing::TestParamInfo<SignInCase>& info) { return std::string(info.param.name); });

}  // namespace
