// Apply restarts a running service every time; OK restarts it only when changes were pending and
// every page saved them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include "apply_mnemonic.h"
#include "cfg_property_sheet.h"
#include "mfc_generic_exception.h"
#include "resource.h"
#include "settings_reload.h"
#include "ui_test_support.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

const std::vector<std::string> kRestart = {"IsRunning", "Stop", "Start"};
const std::vector<std::string> kOnlyAsked = {"IsRunning"};
const std::vector<std::string> kUntouched = {};

// A fourth page whose save fails, as a page's registry write can: it stays modified.
class CFailingPage : public CPropertyPage {
 public:
  CFailingPage() : CPropertyPage(IDD_PROGRAMS) {}
  int m_nApplied = 0;
  int m_nReloads = 0;

 protected:
  BOOL OnApply() override {
    ++m_nApplied;
    throw MfcGenericException(IDS_ERR_WRITE_VALUE);
  }

 public:
  bool OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override {
    if (message == WM_SETTINGS_RELOAD) {
      ++m_nReloads;
      result = 0;
      return true;
    }
    return CPropertyPage::OnWndMsg(message, wParam, lParam, result);
  }
};

enum class Press { ApplyButton, ApplyMessage, OkButton };

const char* PressName(Press press) {
  switch (press) {
    case Press::ApplyButton:
      return "ApplyButton";
    case Press::ApplyMessage:
      return "ApplyMessage";
    case Press::OkButton:
      return "OkButton";
  }
  return "?";
}

std::ostream& operator<<(std::ostream& out, Press press) { return out << PressName(press); }

struct RestartCase {
  const char* name;
  Press press;
  bool running;
  bool pending;
  bool failingPage;
  std::vector<std::string> expectedCalls;
};

std::ostream& operator<<(std::ostream& out, const RestartCase& c) { return out << c.name; }

class SheetRestartTest : public ::testing::TestWithParam<RestartCase> {};

TEST_P(SheetRestartTest, RestartsTheServiceExactlyWhenTheSheetSaysSo) {
  const RestartCase& c = GetParam();
  FakeService service;
  service.running = c.running;
  service.Install();
  BoxRecorder boxes;
  CCfgPropertySheet sheet(AFX_IDS_APP_TITLE);
  CFailingPage failing;
  if (c.failingPage) sheet.AddPage(&failing);
  std::vector<std::string> callsAtPress;

  RunModalWithSteps([&] { return sheet.DoModal(); },
                    {[&](HWND window) {
                       if (c.failingPage) {
                         // Shown once, so that it has a window and takes part in Apply and OK.
                         ::SendMessageW(window, PSM_SETCURSEL, 3, 0);
                         ::SendMessageW(window, PSM_SETCURSEL, 0, 0);
                         failing.SetModified(TRUE);
                       }
                       if (c.pending) sheet.GetPage(0)->SetModified(TRUE);
                       service.calls.clear();
                       switch (c.press) {
                         case Press::ApplyButton:
                           ::SendMessageW(window, WM_COMMAND, MAKEWPARAM(ID_APPLY_NOW, BN_CLICKED),
                                          reinterpret_cast<LPARAM>(::GetDlgItem(window, ID_APPLY_NOW)));
                           break;
                         case Press::ApplyMessage:
                           ::SendMessageW(window, PSM_APPLY, 0, 0);
                           break;
                         case Press::OkButton:
                           ::SendMessageW(window, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                                          reinterpret_cast<LPARAM>(::GetDlgItem(window, IDOK)));
                           break;
                       }
                       callsAtPress = service.calls;
                     }});

  EXPECT_EQ(callsAtPress, c.expectedCalls);
  if (c.failingPage) {
    EXPECT_EQ(failing.m_nApplied, 1);
    ASSERT_EQ(boxes.boxes.size(), 1u) << "the failing save is reported once";
    EXPECT_EQ(boxes.boxes[0].text, LoadText(IDS_ERR_WRITE_VALUE));
    EXPECT_EQ(boxes.boxes[0].type & MB_ICONMASK, static_cast<UINT>(MB_ICONSTOP));
  }
}

INSTANTIATE_TEST_SUITE_P(
    ApplyAndOk, SheetRestartTest,
    ::testing::Values(
        RestartCase{"apply_running_pending", Press::ApplyButton, true, true, false, kRestart},
        RestartCase{"apply_running_nothing_pending", Press::ApplyButton, true, false, false, kRestart},
        RestartCase{"apply_stopped", Press::ApplyButton, false, true, false, kOnlyAsked},
        RestartCase{"apply_running_failed_save", Press::ApplyButton, true, false, true, kRestart},
        RestartCase{"apply_message_running", Press::ApplyMessage, true, true, false, kRestart},
        RestartCase{"apply_message_stopped", Press::ApplyMessage, false, false, false, kOnlyAsked},
        RestartCase{"ok_running_pending", Press::OkButton, true, true, false, kRestart},
        RestartCase{"ok_stopped_pending", Press::OkButton, false, true, false, kOnlyAsked},
        RestartCase{"ok_running_nothing_pending", Press::OkButton, true, false, false, kUntouched},
        RestartCase{"ok_running_failed_save", Press::OkButton, true, true, true, kUntouched}),
    [](const ::testing::TestParamInfo<RestartCase>& info) { return std::string(info.param.name); });

// A save that fails leaves the page modified: Apply stays enabled for another try, and closing the
// sheet asks before the edits are lost.
class SheetFailedApplyTest : public ::testing::TestWithParam<Press> {};

TEST_P(SheetFailedApplyTest, KeepsThePageModified) {
  FakeService service;
  service.Install();
  // The error box, then the question on closing, which is declined.
  BoxRecorder boxes({IDOK, IDCANCEL});
  CCfgPropertySheet sheet(AFX_IDS_APP_TITLE);
  CFailingPage failing;
  sheet.AddPage(&failing);
  bool pendingAfterApply = false;
  bool openAfterClose = false;
  RunModalWithSteps([&] { return sheet.DoModal(); },
                    {[&](HWND window) {
                       ::SendMessageW(window, PSM_SETCURSEL, 3, 0);
                       failing.SetModified(TRUE);
                       if (GetParam() == Press::ApplyButton) {
                         ::SendMessageW(window, WM_COMMAND, MAKEWPARAM(ID_APPLY_NOW, BN_CLICKED),
                                        reinterpret_cast<LPARAM>(::GetDlgItem(window, ID_APPLY_NOW)));
                       } else {
                         ::SendMessageW(window, PSM_APPLY, 0, 0);
                       }
                     },
                     [&](HWND window) {
                       pendingAfterApply = sheet.HasPendingChanges();
                       ::SendMessageW(window, WM_CLOSE, 0, 0);
                     },
                     [&](HWND window) { openAfterClose = ::IsWindowVisible(window) != FALSE; }});

  EXPECT_EQ(failing.m_nApplied, 1);
  EXPECT_TRUE(pendingAfterApply) << "Apply was disabled although the page did not save";
  ASSERT_EQ(boxes.boxes.size(), 2u) << "the error, then the question on closing";
  EXPECT_EQ(boxes.boxes[0].text, LoadText(IDS_ERR_WRITE_VALUE));
  EXPECT_EQ(boxes.boxes[1].text, LoadText(IDS_DISCARD_CHANGES));
  EXPECT_TRUE(openAfterClose) << "declining the question keeps the sheet and its edits";
}

INSTANTIATE_TEST_SUITE_P(ApplyWays, SheetFailedApplyTest, ::testing::Values(Press::ApplyButton, Press::ApplyMessage),
                         [](const ::testing::TestParamInfo<Press>& info) { return std::string(PressName(info.param)); });

TEST(SheetApplyKeyTest, AltYPressesApply) {
  FakeService service;
  service.running = true;
  service.Install();
  CCfgPropertySheet sheet(AFX_IDS_APP_TITLE);
  bool applyEnabledBefore = false, applyEnabledAfter = true;
  RunModalWithSteps([&] { return sheet.DoModal(); },
                    {[&](HWND window) {
                       sheet.GetPage(0)->SetModified(TRUE);
                       applyEnabledBefore = sheet.HasPendingChanges();
                       service.calls.clear();
                       // Alt+Y as the keyboard delivers it, through the sheet's own loop.
                       const HWND focus = ::GetFocus() != nullptr ? ::GetFocus() : window;
                       ::PostMessageW(focus, WM_SYSCHAR, L'y', 0x20150001);
                     },
                     [&](HWND) { applyEnabledAfter = sheet.HasPendingChanges(); }});
  EXPECT_TRUE(applyEnabledBefore);
  EXPECT_FALSE(applyEnabledAfter) << "the page was applied";
  EXPECT_EQ(service.calls, kRestart);
}

TEST(SheetRestartCursorTest, TheRestartRunsUnderTheWaitCursor) {
  FakeService service;
  service.running = true;
  HCURSOR duringStop = nullptr, duringStart = nullptr;
  service.onStop = [&] { duringStop = ::GetCursor(); };
  service.onStart = [&] { duringStart = ::GetCursor(); };
  service.Install();
  CCfgPropertySheet sheet(AFX_IDS_APP_TITLE);
  RunModalWithSteps([&] { return sheet.DoModal(); }, {[&](HWND window) {
                      ::SetCursor(::LoadCursorW(nullptr, IDC_ARROW));
                      ::SendMessageW(window, PSM_APPLY, 0, 0);
                    }});
  const HCURSOR wait = ::LoadCursorW(nullptr, IDC_WAIT);
  EXPECT_EQ(duringStop, wait);
  EXPECT_EQ(duringStart, wait);
}

TEST(SheetReloadTest, RelaysTheReloadToEveryPageThatHasAWindow) {
  CCfgPropertySheet sheet(AFX_IDS_APP_TITLE);
  CFailingPage shown;
  CFailingPage neverShown;
  sheet.AddPage(&shown);
  sheet.AddPage(&neverShown);
  LRESULT answer = -1;
  RunModalWithSteps([&] { return sheet.DoModal(); }, {[&](HWND window) {
                      ::SendMessageW(window, PSM_SETCURSEL, 3, 0);
                      answer = ::SendMessageW(window, WM_SETTINGS_RELOAD, 0, 0);
                    }});
  EXPECT_EQ(answer, 0);
  EXPECT_EQ(shown.m_nReloads, 1);
  EXPECT_EQ(neverShown.m_nReloads, 0) << "a page never shown has no window to reload";
}

TEST(SheetLookTest, ThreePagesInOrderWithIconsHelpAndTheApplyKeyOnTheY) {
  CCfgPropertySheet sheet(AFX_IDS_APP_TITLE);
  std::vector<std::wstring> tabs;
  std::wstring caption, applyText;
  bool hasHelpButton = false, hasContextHelp = false, hasIcons = false;
  RunModalWithSteps([&] { return sheet.DoModal(); }, {[&](HWND window) {
                      const auto tab = reinterpret_cast<HWND>(::SendMessageW(window, PSM_GETTABCONTROL, 0, 0));
                      for (int i = 0; i < TabCtrl_GetItemCount(tab); ++i) {
                        wchar_t text[64] = {};
                        TCITEMW item{};
                        item.mask = TCIF_TEXT;
                        item.pszText = text;
                        item.cchTextMax = 64;
                        TabCtrl_GetItem(tab, i, &item);
                        tabs.push_back(text);
                      }
                      caption = WindowText(window);
                      applyText = WindowText(::GetDlgItem(window, ID_APPLY_NOW));
                      hasHelpButton = ::GetDlgItem(window, IDHELP) != nullptr &&
                                      ::IsWindowVisible(::GetDlgItem(window, IDHELP));
                      hasContextHelp = (::GetWindowLongPtrW(window, GWL_EXSTYLE) & WS_EX_CONTEXTHELP) != 0;
                      hasIcons = ::SendMessageW(window, WM_GETICON, ICON_BIG, 0) != 0 &&
                                 ::SendMessageW(window, WM_GETICON, ICON_SMALL, 0) != 0;
                    }});
  EXPECT_THAT(tabs, ElementsAre(L"Options", L"Window Class Rules", L"Exclude Programs"));
  EXPECT_EQ(caption, L"Vorlix Configuration");
  EXPECT_EQ(applyText, MoveMnemonicToY(L"&Apply"));
  EXPECT_EQ(applyText, L"Appl&y");
  EXPECT_TRUE(hasHelpButton) << "without an application handling ID_HELP there would be none";
  EXPECT_TRUE(hasContextHelp);
  EXPECT_TRUE(hasIcons);
}

struct MnemonicCase {
  const char* name;  // the row's name in the test's name
  const wchar_t* text;
  const wchar_t* expected;
};

std::ostream& operator<<(std::ostream& out, const MnemonicCase& c) {
  return out << ::testing::PrintToString(std::wstring(c.text));
}

class ApplyMnemonicTest : public ::testing::TestWithParam<MnemonicCase> {};

TEST_P(ApplyMnemonicTest, MovesTheAccessKeyToTheFirstY) {
  EXPECT_EQ(MoveMnemonicToY(GetParam().text), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Texts, ApplyMnemonicTest,
                         ::testing::Values(MnemonicCase{"KeyOnTheA", L"&Apply", L"Appl&y"},
                                           MnemonicCase{"WithoutKey", L"Apply", L"Appl&y"},
                                           MnemonicCase{"KeyOnTheYAlready", L"&Yes", L"&Yes"},
                                           MnemonicCase{"UpperCaseYFirst", L"ApplY y", L"Appl&Y y"},
                                           MnemonicCase{"SeveralAmpersands", L"&&App&ly", L"Appl&y"},
                                           MnemonicCase{"NoYAtAll", L"&\u00dcbernehmen", L"\u00dcbernehmen"},
                                           MnemonicCase{"EmptyText", L"", L""}),
                         [](const ::testing::TestParamInfo<MnemonicCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
