// Every way of closing the settings sheet asks before unapplied changes are lost, and only then.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include "cfg_property_sheet.h"
#include "property_page.h"
#include "property_sheet.h"
#include "resource.h"
#include "ui_test_support.h"

namespace {

enum class Way { CancelButton, EscapeKey, CloseMessage, SystemMenuClose, AltF4, EndSession };

struct CloseCase {
  const char* name;
  Way way;
  bool pending;
  int answer;
  bool expectQuestion;
  bool expectClosed;  // for the end of the session: the session may end (TRUE)
};

std::ostream& operator<<(std::ostream& out, const CloseCase& c) { return out << c.name; }

class SheetCloseTest : public ::testing::TestWithParam<CloseCase> {};

// Sends or posts the closing request; returns the answer of a sent message.
LRESULT RequestClose(HWND sheet, Way way) {
  switch (way) {
    case Way::CancelButton:
      return ::SendMessageW(sheet, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                            reinterpret_cast<LPARAM>(::GetDlgItem(sheet, IDCANCEL)));
    case Way::EscapeKey:
      // Through the sheet's own loop, as a key press arrives.
      ::PostMessageW(::GetFocus() != nullptr ? ::GetFocus() : sheet, WM_KEYDOWN, VK_ESCAPE, 0x00010001);
      return 0;
    case Way::CloseMessage:
      return ::SendMessageW(sheet, WM_CLOSE, 0, 0);
    case Way::SystemMenuClose:
      return ::SendMessageW(sheet, WM_SYSCOMMAND, SC_CLOSE, 0);
    case Way::AltF4:
      // What the system makes of Alt+F4: SC_CLOSE with the low bits of a keyboard command set.
      return ::SendMessageW(sheet, WM_SYSCOMMAND, SC_CLOSE | 0x0003, 0);
    case Way::EndSession:
      return ::SendMessageW(sheet, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF);
  }
  return 0;
}

TEST_P(SheetCloseTest, AsksExactlyWhileChangesArePendingAndHonoursTheAnswer) {
  const CloseCase& c = GetParam();
  FakeService service;
  service.Install();
  BoxRecorder boxes({c.answer});
  CCfgPropertySheet sheet(AFX_IDS_APP_TITLE);
  HWND sheetWindow = nullptr;
  LRESULT answer = 0;
  bool openAfterRequest = false;
  bool applyEnabledAfterRequest = false;
  std::size_t boxesAfterRequest = 0;

  RunModalWithSteps([&] { return sheet.DoModal(); },
                    {[&](HWND window) {
                       sheetWindow = window;
                       if (c.pending) sheet.GetPage(0)->SetModified(TRUE);
                       answer = RequestClose(window, c.way);
                     },
                     [&](HWND) {
                       openAfterRequest = ::IsWindow(sheetWindow) && ::IsWindowVisible(sheetWindow);
                       applyEnabledAfterRequest = openAfterRequest && sheet.HasPendingChanges();
                     }});
  // Questions asked after the steps (while the run is cleaned up) are not recorded.
  boxesAfterRequest = boxes.boxes.size();

  if (c.expectQuestion) {
    ASSERT_EQ(boxesAfterRequest, 1u);
    EXPECT_EQ(boxes.boxes[0].text, LoadText(IDS_DISCARD_CHANGES));
    EXPECT_EQ(boxes.boxes[0].caption, L"Vorlix Configuration");
    EXPECT_EQ(boxes.boxes[0].type, static_cast<UINT>(MB_OKCANCEL | MB_ICONEXCLAMATION));
  } else {
    EXPECT_EQ(boxesAfterRequest, 0u);
  }
  if (c.way == Way::EndSession) {
    EXPECT_EQ(answer, c.expectClosed ? TRUE : FALSE);
    EXPECT_TRUE(openAfterRequest) << "a query of the session's end closes nothing";
  } else {
    EXPECT_EQ(openAfterRequest, !c.expectClosed);
  }
  // Cancelling the question keeps the edits: Apply stays enabled.
  if (c.pending && c.answer == IDCANCEL) {
    EXPECT_TRUE(applyEnabledAfterRequest);
  }
  EXPECT_TRUE(service.calls.empty()) << "closing without applying never touches the service";
}

INSTANTIATE_TEST_SUITE_P(
    EveryWay, SheetCloseTest,
    ::testing::Values(CloseCase{"cancel_pending_ok", Way::CancelButton, true, IDOK, true, true},
                      CloseCase{"cancel_pending_cancel", Way::CancelButton, true, IDCANCEL, true, false},
                      CloseCase{"cancel_clean", Way::CancelButton, false, IDCANCEL, false, true},
                      CloseCase{"escape_pending_ok", Way::EscapeKey, true, IDOK, true, true},
                      CloseCase{"escape_pending_cancel", Way::EscapeKey, true, IDCANCEL, true, false},
                      CloseCase{"close_pending_ok", Way::CloseMessage, true, IDOK, true, true},
                      CloseCase{"close_pending_cancel", Way::CloseMessage, true, IDCANCEL, true, false},
                      CloseCase{"close_clean", Way::CloseMessage, false, IDCANCEL, false, true},
                      CloseCase{"sysclose_pending_ok", Way::SystemMenuClose, true, IDOK, true, true},
                      CloseCase{"sysclose_pending_cancel", Way::SystemMenuClose, true, IDCANCEL, true, false},
                      CloseCase{"sysclose_clean", Way::SystemMenuClose, false, IDCANCEL, false, true},
                      CloseCase{"altf4_pending_cancel", Way::AltF4, true, IDCANCEL, true, false},
                      CloseCase{"altf4_pending_ok", Way::AltF4, true, IDOK, true, true},
                      CloseCase{"endsession_pending_ok", Way::EndSession, true, IDOK, true, true},
                      CloseCase{"endsession_pending_cancel", Way::EndSession, true, IDCANCEL, true, false},
                      CloseCase{"endsession_clean", Way::EndSession, false, IDCANCEL, false, true}),
    [](const ::testing::TestParamInfo<CloseCase>& info) { return std::string(info.param.name); });

TEST(SheetCloseResultTest, ConfirmedCloseEndsTheRunWithCancel) {
  BoxRecorder boxes({IDOK});
  CCfgPropertySheet sheet(AFX_IDS_APP_TITLE);
  const INT_PTR result = RunModalWithSteps([&] { return sheet.DoModal(); }, {[&](HWND window) {
                                             sheet.GetPage(0)->SetModified(TRUE);
                                             ::SendMessageW(window, WM_CLOSE, 0, 0);
                                           }});
  EXPECT_EQ(result, IDCANCEL);
  EXPECT_EQ(boxes.boxes.size(), 1u);
}

// A page that refuses to be cancelled, as one with unfinished input may.
class CRefusingPage : public CPropertyPage {
 public:
  CRefusingPage() : CPropertyPage(IDD_OPTIONS) {}
  int m_nAsked = 0;

 protected:
  BOOL OnQueryCancel() override {
    ++m_nAsked;
    return FALSE;
  }
};

TEST(SheetCloseResultTest, ARefusedCloseKeepsTheSheetAndALaterOkEndsWithOk) {
  CPropertySheet sheet(AFX_IDS_APP_TITLE);
  CRefusingPage page;
  sheet.AddPage(&page);
  bool openAfterClose = false;
  const INT_PTR result =
      RunModalWithSteps([&] { return sheet.DoModal(); },
                        {[&](HWND window) { ::SendMessageW(window, WM_CLOSE, 0, 0); },
                         [&](HWND window) {
                           openAfterClose = ::IsWindowVisible(window) != FALSE;
                           ::SendMessageW(window, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                                          reinterpret_cast<LPARAM>(::GetDlgItem(window, IDOK)));
                         }});
  EXPECT_GE(page.m_nAsked, 1) << "the page was asked";
  EXPECT_TRUE(openAfterClose);
  EXPECT_EQ(result, IDOK);
}

}  // namespace
