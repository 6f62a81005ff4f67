// F1 on the Options page: the check boxes, the status line and the pause hotkey ask the help runtime
// for their popup texts; every other control, and help for anything but a control, shows nothing
// and counts as handled.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <optional>
#include <string>
#include <vector>

#include "cfg_app.h"
#include "cfg_property_sheet.h"
#include "html_help.h"
#include "resource.h"
#include "ui_test_support.h"

namespace {

struct PopupRequest {
  HWND window;
  std::wstring file;
  UINT command;
  int cbStruct;
  HINSTANCE hinst;
  UINT idString;
  bool hasText;
  POINT pt;
  COLORREF foreground;
  COLORREF background;
  RECT margins;
  std::wstring font;
};

class HelpRecorder {
 public:
  explicit HelpRecorder(HWND answer) {
    SetHtmlHelpForTesting([this, answer](HWND caller, LPCWSTR file, UINT command, DWORD_PTR data) -> HWND {
      const auto& popup = *reinterpret_cast<const HH_POPUP*>(data);
      requests.push_back({caller, file != nullptr ? file : L"", command, popup.cbStruct, popup.hinst, popup.idString,
                          popup.pszText != nullptr, popup.pt, popup.clrForeground, popup.clrBackground,
                          popup.rcMargins, popup.pszFont != nullptr ? popup.pszFont : L""});
      return answer;
    });
  }
  HelpRecorder(const HelpRecorder&) = delete;
  HelpRecorder& operator=(const HelpRecorder&) = delete;
  ~HelpRecorder() { SetHtmlHelpForTesting(nullptr); }
  std::vector<PopupRequest> requests;
};

struct HelpCase {
  const char* name;
  int contextType;
  int controlId;
  std::optional<UINT> popupId;
};
std::ostream& operator<<(std::ostream& out, const HelpCase& c) { return out << c.name; }

LRESULT SendHelp(HWND page, int contextType, int controlId) {
  HELPINFO info{};
  info.cbSize = sizeof(info);
  info.iContextType = contextType;
  info.iCtrlId = controlId;
  info.hItemHandle = contextType == HELPINFO_WINDOW ? ::GetDlgItem(page, controlId) : nullptr;
  ::GetCursorPos(&info.MousePos);
  return ::SendMessageW(page, WM_HELP, 0, reinterpret_cast<LPARAM>(&info));
}

class PopupHelpTest : public ::testing::TestWithParam<HelpCase> {
 protected:
  void SetUp() override { m_service.Install(); }
  FakeService m_service;
};

TEST_P(PopupHelpTest, F1OnTheOptionsPageAsksForThePopupOfTheControl) {
  const HelpCase& c = GetParam();
  CCfgPropertySheet sheet(AFX_IDS_APP_TITLE);
  HWND control = nullptr;
  LRESULT answer = FALSE;
  std::vector<PopupRequest> requests;
  RunModalWithSteps([&] { return sheet.DoModal(); }, {[&](HWND window) {
                      const HWND page = sheet.GetPage(0)->m_hWnd;
                      control = ::GetDlgItem(page, c.controlId);
                      // The runtime "shows" the popup as a window of its own.
                      HelpRecorder help(window);
                      answer = SendHelp(page, c.contextType, c.controlId);
                      requests = help.requests;
                    }});

  EXPECT_EQ(answer, TRUE);
  if (!c.popupId) {
    EXPECT_TRUE(requests.empty());
    return;
  }
  ASSERT_EQ(requests.size(), 1u);
  const PopupRequest& r = requests[0];
  EXPECT_EQ(r.window, control);
  EXPECT_EQ(r.file, TestApp().m_strPopupHelpPath);
  EXPECT_EQ(r.command, 14u);
  EXPECT_EQ(r.cbStruct, static_cast<int>(sizeof(HH_POPUP)));
  EXPECT_EQ(r.hinst, nullptr);
  EXPECT_EQ(r.idString, *c.popupId);
  EXPECT_FALSE(r.hasText);
  EXPECT_EQ(r.pt.x, -1);
  EXPECT_EQ(r.pt.y, -1);
  EXPECT_EQ(r.foreground, static_cast<COLORREF>(-1));
  EXPECT_EQ(r.background, static_cast<COLORREF>(-1));
  EXPECT_EQ(r.margins.left, -1);
  EXPECT_EQ(r.margins.top, -1);
  EXPECT_EQ(r.margins.right, -1);
  EXPECT_EQ(r.margins.bottom, -1);
  EXPECT_EQ(r.font, L"Verdana, 8");
}

INSTANTIATE_TEST_SUITE_P(
    Controls, PopupHelpTest,
    ::testing::Values(HelpCase{"foreground_box", HELPINFO_WINDOW, IDC_REQUIRE_FOREGROUND, 0x806B03FCu},
                      HelpCase{"wheelable_box", HELPINFO_WINDOW, IDC_REQUIRE_WHEELABLE, 0x806B03FBu},
                      HelpCase{"transfer_focus_box", HELPINFO_WINDOW, IDC_TRANSFER_FOCUS, 0x806B03F9u},
                      HelpCase{"horizontal_wheel_box", HELPINFO_WINDOW, IDC_HORIZONTAL_WHEEL, 0x806B03FAu},
                      HelpCase{"start_button", HELPINFO_WINDOW, IDC_START, std::nullopt},
                      HelpCase{"stop_button", HELPINFO_WINDOW, IDC_STOP, std::nullopt},
                      HelpCase{"restore_button", HELPINFO_WINDOW, IDC_RESTORE_DEFAULTS, std::nullopt},
                      HelpCase{"about_button", HELPINFO_WINDOW, IDC_ABOUT, std::nullopt},
                      HelpCase{"status_line", HELPINFO_WINDOW, IDC_STATUS, 0x806B03F5u},
                      HelpCase{"notification_icon_box", HELPINFO_WINDOW, IDC_SHOW_NOTIFICATION_ICON, 0x806B0406u},
                      HelpCase{"sign_in_box", HELPINFO_WINDOW, IDC_START_AT_SIGN_IN, 0x806B0407u},
                      HelpCase{"hotkey_label", HELPINFO_WINDOW, IDC_PAUSE_HOTKEY_LABEL, 0x806B0409u},
                      HelpCase{"hotkey_control", HELPINFO_WINDOW, IDC_PAUSE_HOTKEY, 0x806B0409u},
                      HelpCase{"full_screen_box", HELPINFO_WINDOW, IDC_PAUSE_IN_FULL_SCREEN, 0x806B040Au},
                      HelpCase{"menu_item", HELPINFO_MENUITEM, IDC_REQUIRE_WHEELABLE, std::nullopt}),
    [](const ::testing::TestParamInfo<HelpCase>& info) { return std::string(info.param.name); });

TEST(PopupHelpRuntimeTest, WithoutAPopupFromTheRuntimeF1StillCountsAsHandledButReportsNothingShown) {
  FakeService service;
  service.Install();
  BoxRecorder boxes;
  CCfgPropertySheet sheet(AFX_IDS_APP_TITLE);
  LRESULT standInAnswer = TRUE;
  LRESULT realAnswer = TRUE;
  RunModalWithSteps([&] { return sheet.DoModal(); }, {[&](HWND) {
                      const HWND page = sheet.GetPage(0)->m_hWnd;
                      {
                        HelpRecorder help(nullptr);
                        standInAnswer = SendHelp(page, HELPINFO_WINDOW, IDC_REQUIRE_WHEELABLE);
                      }
                      // Wine's runtime has no text popups: the real call shows nothing.
                      realAnswer = SendHelp(page, HELPINFO_WINDOW, IDC_REQUIRE_WHEELABLE);
                    }});

  EXPECT_EQ(standInAnswer, FALSE);
  EXPECT_EQ(realAnswer, FALSE);
  EXPECT_TRUE(boxes.boxes.empty());
}

}  // namespace
