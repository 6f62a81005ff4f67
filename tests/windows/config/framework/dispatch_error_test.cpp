// An error raised in a handler is shown once in a stop-icon box with the program's title; the rest
// of the handler is skipped, and a failing command still counts as handled.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <functional>

#include "cfg_property_sheet.h"
#include "mfc_generic_exception.h"
#include "property_sheet.h"
#include "resource.h"
#include "ui_test_support.h"

namespace {

constexpr UINT kMissingStringId = 9999;

// A page whose Start button fails, and which notes whether its handler went on after the failure.
class CFailingButtonPage : public CPropertyPage {
 public:
  explicit CFailingButtonPage(std::function<void()> fail) : CPropertyPage(IDD_OPTIONS), m_fail(std::move(fail)) {}
  bool OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
  bool m_bWentOn = false;
  int m_nClicks = 0;

 private:
  void OnStart() {
    ++m_nClicks;
    m_fail();
    m_bWentOn = true;
  }
  std::function<void()> m_fail;
  static const MessageMapEntry kMessageMap[];
};

const MessageMapEntry CFailingButtonPage::kMessageMap[] = {
    OnCommand<&CFailingButtonPage::OnStart>(IDC_START),
};

bool CFailingButtonPage::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  return DispatchMessageMap(kMessageMap, *this, message, wParam, lParam, result) ||
         CPropertyPage::OnWndMsg(message, wParam, lParam, result);
}

struct ErrorCase {
  const char* name;
  std::function<void()> fail;
  std::wstring expectedText;
};

std::ostream& operator<<(std::ostream& out, const ErrorCase& c) { return out << c.name; }

class HandlerErrorTest : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(HandlerErrorTest, ShowsOneStopBoxAndSkipsTheRestOfTheHandler) {
  const ErrorCase& c = GetParam();
  BoxRecorder boxes;
  CPropertySheet sheet(AFX_IDS_APP_TITLE);
  CFailingButtonPage page(c.fail);
  sheet.AddPage(&page);
  bool pageOpen = false;
  RunModalWithSteps([&] { return sheet.DoModal(); }, {[&](HWND) {
                                                         // A real click: BM_CLICK makes the button notify its page.
                                                         ::SendMessageW(page.GetDlgItem(IDC_START), BM_CLICK, 0, 0);
                                                         pageOpen = ::IsWindow(page.m_hWnd) != FALSE;
                                                       }});
  EXPECT_EQ(page.m_nClicks, 1);
  EXPECT_FALSE(page.m_bWentOn);
  EXPECT_TRUE(pageOpen);
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].text, c.expectedText);
  EXPECT_EQ(boxes.boxes[0].caption, L"Vorlix Configuration");
  EXPECT_EQ(boxes.boxes[0].type, static_cast<UINT>(MB_OK | MB_ICONSTOP));
}

INSTANTIATE_TEST_SUITE_P(
    Errors, HandlerErrorTest,
    ::testing::Values(ErrorCase{"message_from_string_table", [] { throw MfcGenericException(IDS_ERR_RUN_SERVICE); },
                                L"Could not run vorlix_run.exe"},
                      ErrorCase{"composed_message", [] { throw MfcGenericException(std::wstring(L"Single instance error: x")); },
                                L"Single instance error: x"},
                      ErrorCase{"empty_message", [] { throw MfcGenericException(std::wstring()); },
                                L"Internal application error."},
                      ErrorCase{"missing_string", [] { throw MfcGenericException(kMissingStringId); },
                                L"The program's resources have no string 9999."}),
    [](const ::testing::TestParamInfo<ErrorCase>& info) { return std::string(info.param.name); });

TEST(SheetHandlerErrorTest, FailingStopSkipsTheStartAndTheApplyCountsAsHandled) {
  FakeService service;
  service.running = true;
  service.onStop = [] { throw MfcGenericException(IDS_ERR_RUN_SERVICE); };
  service.Install();
  BoxRecorder boxes;
  CCfgPropertySheet sheet(AFX_IDS_APP_TITLE);
  LRESULT answer = 0;
  RunModalWithSteps([&] { return sheet.DoModal(); }, {[&](HWND window) {
                      answer = ::SendMessageW(window, WM_COMMAND, MAKEWPARAM(ID_APPLY_NOW, BN_CLICKED),
                                              reinterpret_cast<LPARAM>(::GetDlgItem(window, ID_APPLY_NOW)));
                    }});
  EXPECT_THAT(service.calls, ::testing::ElementsAre("IsRunning", "Stop"));
  EXPECT_EQ(answer, TRUE);
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].text, L"Could not run vorlix_run.exe");
  EXPECT_EQ(boxes.boxes[0].type & MB_ICONMASK, static_cast<UINT>(MB_ICONSTOP));
}

TEST(SheetHandlerErrorTest, FailingStartAfterApplyIsReportedAndTheSheetStaysOpen) {
  FakeService service;
  service.running = true;
  service.onStart = [] { throw MfcGenericException(IDS_ERR_RUN_SERVICE); };
  service.Install();
  BoxRecorder boxes;
  CCfgPropertySheet sheet(AFX_IDS_APP_TITLE);
  bool open = false;
  RunModalWithSteps([&] { return sheet.DoModal(); }, {[&](HWND window) {
                                                         ::SendMessageW(window, PSM_APPLY, 0, 0);
                                                       },
                                                       [&](HWND window) { open = ::IsWindowVisible(window) != FALSE; }});
  EXPECT_THAT(service.calls, ::testing::ElementsAre("IsRunning", "Stop", "Start"));
  EXPECT_TRUE(open);
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].text, L"Could not run vorlix_run.exe");
}

TEST(SheetHandlerErrorTest, AFailedCancelIsHandledSoTheSheetDoesNotClose) {
  BoxRecorder boxes;
  // The discard question itself fails: the Cancel handler ends there, and the sheet control never
  // sees the command.
  boxes.next = []() -> int { throw MfcGenericException(IDS_ERR_RUN_SERVICE); };
  CCfgPropertySheet sheet(AFX_IDS_APP_TITLE);
  LRESULT answer = 0;
  bool open = false;
  RunModalWithSteps([&] { return sheet.DoModal(); },
                    {[&](HWND window) {
                       sheet.GetPage(0)->SetModified(TRUE);
                       answer = ::SendMessageW(window, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                                               reinterpret_cast<LPARAM>(::GetDlgItem(window, IDCANCEL)));
                     },
                     [&](HWND window) { open = ::IsWindowVisible(window) != FALSE && sheet.HasPendingChanges(); }});
  EXPECT_EQ(answer, TRUE);
  EXPECT_TRUE(open);
  ASSERT_EQ(boxes.boxes.size(), 2u) << "the question, then the report of its failure";
  EXPECT_EQ(boxes.boxes[1].text, L"Could not run vorlix_run.exe");
  EXPECT_EQ(boxes.boxes[1].type & MB_ICONMASK, static_cast<UINT>(MB_ICONSTOP));
}

}  // namespace
