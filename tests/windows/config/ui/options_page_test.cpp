// The Options page against Wine's real registry: what a fresh machine shows, how stored values of
// any type read, what Apply writes, and what a key that cannot be written or opened does.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <functional>
#include <optional>
#include <vector>

#include "cfg_property_sheet.h"
#include "options_registry.h"
#include "options_sheet_steps.h"
#include "resource.h"
#include "settings_key.h"
#include "settings_reload.h"
#include "unique_handle.h"
#include "ui_test_support.h"

namespace {

using namespace options_registry;
using namespace options_steps;



struct Ticks {
  bool transferFocus;
  bool requireForeground;
  bool requireWheelable;
  bool horizontalWheel;
  bool operator==(const Ticks&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Ticks& t) {
  return out << "{focus " << t.transferFocus << ", foreground " << t.requireForeground << ", wheelable "
             << t.requireWheelable << ", horizontal " << t.horizontalWheel << "}";
}
Ticks TicksOf(HWND page) {
  return {IsChecked(page, IDC_TRANSFER_FOCUS), IsChecked(page, IDC_REQUIRE_FOREGROUND),
          IsChecked(page, IDC_REQUIRE_WHEELABLE), IsChecked(page, IDC_HORIZONTAL_WHEEL)};
}
constexpr Ticks kDefaultTicks{true, true, false, true};

// Counts the page's own reports to the sheet that it has nothing left to save (PSM_UNCHANGED).
// The sheet control disables Apply after any apply that no page refused, so the button alone
// cannot tell a page that saved from one that failed.
class UnchangedReports {
 public:
  UnchangedReports() : m_hook(::SetWindowsHookExW(WH_CALLWNDPROC, &Record, nullptr, ::GetCurrentThreadId())) {
    s_current = this;
  }
  UnchangedReports(const UnchangedReports&) = delete;
  UnchangedReports& operator=(const UnchangedReports&) = delete;
  ~UnchangedReports() { s_current = nullptr; }
  int count = 0;

 private:
  static LRESULT CALLBACK Record(int code, WPARAM wParam, LPARAM lParam) noexcept {
    const auto& call = *reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (code == HC_ACTION && call.message == PSM_UNCHANGED && s_current != nullptr) ++s_current->count;
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
  }
  static inline UnchangedReports* s_current = nullptr;
  vorlix::win::UniqueHook m_hook;
};

class OptionsPageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DeleteSettingsKey();
    // The sheet's restart after Apply is not under test here.
    m_service.Install();
  }
  void TearDown() override {
    SetSettingsKeyOpenerForTesting(nullptr);
    DeleteSettingsKey();
  }

  FakeService m_service;
  BoxRecorder m_boxes;
};

TEST_F(OptionsPageTest, FreshMachineGetsTheKeyAndTheDefaultsButNothingWritten) {
  bool keyCreated = false;
  DWORD valuesWhileOpen = 99;
  Ticks shown{};
  bool applyEnabled = true;
  std::wstring status;
  RunOptionsSheet({[&](HWND sheet, HWND page) {
    keyCreated = SettingsKeyExists();
    valuesWhileOpen = ValueCount();
    shown = TicksOf(page);
    applyEnabled = ApplyEnabled(sheet);
    status = WindowText(::GetDlgItem(page, IDC_STATUS));
  }});

  EXPECT_TRUE(keyCreated);
  EXPECT_EQ(valuesWhileOpen, 0u);
  EXPECT_EQ(shown, kDefaultTicks);
  EXPECT_FALSE(applyEnabled);
  EXPECT_EQ(status, LoadText(IDS_STATUS_NOT_RUNNING));
  EXPECT_EQ(ValueCount(), 0u) << "closing without Apply wrote something";
  EXPECT_TRUE(m_boxes.boxes.empty());
}

TEST_F(OptionsPageTest, ABoxClickEnablesApplyWhichWritesAllFourSwitchesAndDisablesIt) {
  bool enabledAfterClick = false;
  DWORD valuesBeforeApply = 99;
  bool enabledAfterApply = true;
  UnchangedReports unchanged;
  RunOptionsSheet({[&](HWND sheet, HWND page) {
              Click(page, IDC_REQUIRE_WHEELABLE);
              enabledAfterClick = ApplyEnabled(sheet);
              valuesBeforeApply = ValueCount();
              PressApply(sheet);
            },
            [&](HWND sheet, HWND) { enabledAfterApply = ApplyEnabled(sheet); }});

  EXPECT_TRUE(enabledAfterClick);
  EXPECT_EQ(valuesBeforeApply, 0u);
  EXPECT_FALSE(enabledAfterApply);
  EXPECT_EQ(unchanged.count, 1);
  EXPECT_EQ(ReadDword(kTransferFocus), std::optional<DWORD>(1));
  EXPECT_EQ(ReadDword(kRequireForeground), std::optional<DWORD>(1));
  EXPECT_EQ(ReadDword(kRequireWheelable), std::optional<DWORD>(1));
  EXPECT_EQ(ReadDword(kHorizontalWheel), std::optional<DWORD>(1));
  EXPECT_TRUE(m_boxes.boxes.empty());
}

TEST_F(OptionsPageTest, UntickingTheHorizontalWheelWritesZeroBesideTheOtherSwitches) {
  RunOptionsSheet({[&](HWND sheet, HWND page) {
    Click(page, IDC_HORIZONTAL_WHEEL);
    PressApply(sheet);
  }});

  EXPECT_EQ(ReadDword(kHorizontalWheel), std::optional<DWORD>(0));
  EXPECT_EQ(ReadDword(kTransferFocus), std::optional<DWORD>(1));
  EXPECT_EQ(ReadDword(kRequireForeground), std::optional<DWORD>(1));
  EXPECT_EQ(ReadDword(kRequireWheelable), std::optional<DWORD>(0));
}

struct StoredValueCase {
  const char* name;
  const wchar_t* valueName;
  int checkBox;
  DWORD type;
  std::vector<BYTE> data;
  bool shownTicked;
};
std::ostream& operator<<(std::ostream& out, const StoredValueCase& c) { return out << c.name; }

class OptionsStoredValueTest : public OptionsPageTest, public ::testing::WithParamInterface<StoredValueCase> {};

TEST_P(OptionsStoredValueTest, ReadsAsTheSwitchAndIsWrittenBackAsZeroOrOne) {
  const StoredValueCase& c = GetParam();
  WriteValue(c.valueName, c.type, c.data);
  bool ticked = !c.shownTicked;
  RunOptionsSheet({[&](HWND sheet, HWND page) {
    ticked = IsChecked(page, c.checkBox);
    // Two clicks: the page is modified, the switch as it was read.
    Click(page, c.checkBox);
    Click(page, c.checkBox);
    PressApply(sheet);
  }});

  EXPECT_EQ(ticked, c.shownTicked);
  EXPECT_EQ(ReadDword(c.valueName), std::optional<DWORD>(c.shownTicked ? 1 : 0));
  EXPECT_EQ(ValueCount(), kValuesWritten);
}

INSTANTIATE_TEST_SUITE_P(
    Values, OptionsStoredValueTest,
    ::testing::Values(
        StoredValueCase{"zero_dword", kTransferFocus, IDC_TRANSFER_FOCUS, REG_DWORD, {0, 0, 0, 0}, false},
        StoredValueCase{"one_dword", kRequireWheelable, IDC_REQUIRE_WHEELABLE, REG_DWORD, {1, 0, 0, 0}, true},
        StoredValueCase{"any_nonzero_dword", kRequireWheelable, IDC_REQUIRE_WHEELABLE, REG_DWORD, {0, 0, 0, 0x80},
                        true},
        StoredValueCase{"string_one_reads_as_default_off", kRequireWheelable, IDC_REQUIRE_WHEELABLE, REG_SZ,
                        {'1', 0, 0, 0}, false},
        StoredValueCase{"string_zero_reads_as_default_on", kTransferFocus, IDC_TRANSFER_FOCUS, REG_SZ, {'0', 0, 0, 0},
                        true},
        StoredValueCase{"four_byte_binary", kRequireForeground, IDC_REQUIRE_FOREGROUND, REG_BINARY, {0, 0, 0, 0},
                        true},
        StoredValueCase{"long_binary", kRequireWheelable, IDC_REQUIRE_WHEELABLE, REG_BINARY,
                        {1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, false},
        StoredValueCase{"empty_binary", kTransferFocus, IDC_TRANSFER_FOCUS, REG_BINARY, {}, true},
        StoredValueCase{"qword", kRequireForeground, IDC_REQUIRE_FOREGROUND, REG_QWORD, {0, 0, 0, 0, 0, 0, 0, 0},
                        true},
        StoredValueCase{"big_endian_dword", kRequireWheelable, IDC_REQUIRE_WHEELABLE, REG_DWORD_BIG_ENDIAN,
                        {0, 0, 0, 1}, false},
        StoredValueCase{"dword_too_long", kRequireWheelable, IDC_REQUIRE_WHEELABLE, REG_DWORD,
                        {1, 0, 0, 0, 0, 0, 0, 0}, false},
        StoredValueCase{"dword_too_short", kTransferFocus, IDC_TRANSFER_FOCUS, REG_DWORD, {0, 0}, true},
        StoredValueCase{"horizontal_zero_dword", kHorizontalWheel, IDC_HORIZONTAL_WHEEL, REG_DWORD, {0, 0, 0, 0},
                        false},
        StoredValueCase{"horizontal_string_reads_as_default_on", kHorizontalWheel, IDC_HORIZONTAL_WHEEL, REG_SZ,
                        {'0', 0, 0, 0}, true},
        StoredValueCase{"icon_zero_dword", kShowNotificationIcon, IDC_SHOW_NOTIFICATION_ICON, REG_DWORD,
                        {0, 0, 0, 0}, false},
        StoredValueCase{"icon_string_reads_as_default_on", kShowNotificationIcon, IDC_SHOW_NOTIFICATION_ICON, REG_SZ,
                        {'0', 0, 0, 0}, true},
        StoredValueCase{"icon_dword_too_short", kShowNotificationIcon, IDC_SHOW_NOTIFICATION_ICON, REG_DWORD, {0, 0},
                        true},
        StoredValueCase{"full_screen_one_dword", kPauseInFullScreen, IDC_PAUSE_IN_FULL_SCREEN, REG_DWORD,
                        {1, 0, 0, 0}, true},
        StoredValueCase{"full_screen_string_reads_as_default_off", kPauseInFullScreen, IDC_PAUSE_IN_FULL_SCREEN,
                        REG_SZ, {'1', 0, 0, 0}, false},
        StoredValueCase{"full_screen_qword_reads_as_default_off", kPauseInFullScreen, IDC_PAUSE_IN_FULL_SCREEN,
                        REG_QWORD, {1, 0, 0, 0, 0, 0, 0, 0}, false}),
    [](const ::testing::TestParamInfo<StoredValueCase>& info) { return std::string(info.param.name); });

TEST_F(OptionsPageTest, AFailedWriteShowsItsMessageAndLeavesThePageModified) {
  WriteDword(kTransferFocus, 0);
  // The page gets a key it may only read, as after a change of the key's permissions.
  SetSettingsKeyOpenerForTesting([](HKEY* key) { return ::RegOpenKeyExW(HKEY_CURRENT_USER, kKeyPath, 0, KEY_READ, key); });
  UnchangedReports unchanged;
  RunOptionsSheet({[&](HWND sheet, HWND page) {
    Click(page, IDC_TRANSFER_FOCUS);
    PressApply(sheet);
  }});

  ASSERT_GE(m_boxes.boxes.size(), 1u);
  EXPECT_EQ(m_boxes.boxes[0].text, LoadText(IDS_ERR_WRITE_VALUE));
  EXPECT_EQ(m_boxes.boxes[0].caption, LoadText(AFX_IDS_APP_TITLE));
  EXPECT_EQ(m_boxes.boxes[0].type & MB_ICONMASK, static_cast<UINT>(MB_ICONSTOP));
  EXPECT_EQ(ReadDword(kTransferFocus), std::optional<DWORD>(0));
  EXPECT_EQ(unchanged.count, 0) << "the page took a failed save as done";
  EXPECT_EQ(ValueCount(), 1u) << "the switches after the failing one were written";
}

TEST_F(OptionsPageTest, AKeyThatCannotBeOpenedShowsTheDefaultsAndWritesNothingUntilAReloadOpensIt) {
  SetSettingsKeyOpenerForTesting([](HKEY*) -> LONG { return ERROR_ACCESS_DENIED; });
  std::vector<ShownBox> boxesAtStart;
  Ticks shown{};
  std::wstring status;
  std::vector<ShownBox> boxesAfterApply;
  bool keyAfterFailedApply = true;
  int unchangedAfterFailedApply = -1;
  UnchangedReports unchanged;
  bool enabledAfterReload = true;
  RunOptionsSheet({[&](HWND sheet, HWND page) {
              boxesAtStart = m_boxes.boxes;
              shown = TicksOf(page);
              status = WindowText(::GetDlgItem(page, IDC_STATUS));
              Click(page, IDC_REQUIRE_WHEELABLE);
              PressApply(sheet);
              boxesAfterApply = m_boxes.boxes;
            },
            [&](HWND sheet, HWND page) {
              keyAfterFailedApply = SettingsKeyExists();
              unchangedAfterFailedApply = unchanged.count;
              // The key becomes available: a reload opens it, and the next Apply writes.
              SetSettingsKeyOpenerForTesting(nullptr);
              ::SendMessageW(sheet, WM_SETTINGS_RELOAD, 0, 0);
              enabledAfterReload = ApplyEnabled(sheet);
              Click(page, IDC_REQUIRE_WHEELABLE);
              PressApply(sheet);
            }});

  ASSERT_EQ(boxesAtStart.size(), 1u);
  EXPECT_EQ(boxesAtStart[0].text, LoadText(IDS_ERR_OPEN_KEY));
  EXPECT_EQ(shown, kDefaultTicks);
  EXPECT_EQ(status, LoadText(IDS_STATUS_NOT_RUNNING));
  ASSERT_EQ(boxesAfterApply.size(), 2u) << "Apply without a key must say that it saved nothing";
  EXPECT_EQ(boxesAfterApply[1].text, LoadText(IDS_ERR_OPEN_KEY));
  EXPECT_FALSE(keyAfterFailedApply);
  EXPECT_EQ(unchangedAfterFailedApply, 0);
  EXPECT_FALSE(enabledAfterReload);
  EXPECT_EQ(ReadDword(kTransferFocus), std::optional<DWORD>(1));
  EXPECT_EQ(ReadDword(kRequireWheelable), std::optional<DWORD>(1));
}

TEST_F(OptionsPageTest, AReloadShowsTheRegistryAndDropsTheEdits) {
  Ticks shownAfterReload{};
  bool enabledAfterReload = true;
  RunOptionsSheet({[&](HWND sheet, HWND page) {
    Click(page, IDC_TRANSFER_FOCUS);
    WriteDword(kRequireWheelable, 5);
    WriteDword(kRequireForeground, 0);
    WriteDword(kHorizontalWheel, 0);
    ::SendMessageW(sheet, WM_SETTINGS_RELOAD, 0, 0);
    shownAfterReload = TicksOf(page);
    enabledAfterReload = ApplyEnabled(sheet);
  }});

  EXPECT_EQ(shownAfterReload, (Ticks{true, false, true, false}));
  EXPECT_FALSE(enabledAfterReload);
}

}  // namespace
