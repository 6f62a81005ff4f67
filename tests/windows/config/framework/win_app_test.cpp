// The application's side of message loops that the framework runs itself (the service stop's
// wait): input for a dialog goes to the dialog's keyboard navigation; the wait cursor holds.
#include <gtest/gtest.h>

#include <windows.h>

#include "cfg_app.h"
#include "dialog.h"
#include "resource.h"
#include "ui_test_support.h"
#include "wait_cursor.h"

namespace {

TEST(PreTranslateTest, KeysForADialogControlAreTheDialogsNavigationOtherMessagesAreNot) {
  CDialog dialog(IDD_ADDPROGRAM);
  BOOL tabTaken = FALSE, paintTaken = TRUE;
  HWND focusAfterTab = nullptr, browse = nullptr;
  RunModalWithSteps([&] { return dialog.DoModal(); }, {[&](HWND window) {
                      const HWND edit = ::GetDlgItem(window, IDC_PROGRAM_NAME);
                      browse = ::GetDlgItem(window, IDC_PROGRAM_BROWSE);
                      ::SetFocus(edit);
                      MSG tab{edit, WM_KEYDOWN, VK_TAB, 0x000F0001, 0, {}};
                      tabTaken = TestApp().PreTranslateMessage(&tab);
                      focusAfterTab = ::GetFocus();
                      MSG paint{edit, WM_PAINT, 0, 0, 0, {}};
                      paintTaken = TestApp().PreTranslateMessage(&paint);
                    }});
  EXPECT_TRUE(tabTaken);
  EXPECT_EQ(focusAfterTab, browse);
  EXPECT_FALSE(paintTaken);
}

TEST(PreTranslateTest, MessagesForWindowsOutsideTheFrameworkAreNotTaken) {
  const HWND plain = ::CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  MSG key{plain, WM_KEYDOWN, VK_TAB, 0, 0, {}};
  EXPECT_FALSE(TestApp().PreTranslateMessage(&key));
  ::DestroyWindow(plain);
}

TEST(WaitCursorTest, NestedWaitCursorsKeepTheHourglassUntilTheOutermostEnds) {
  const HCURSOR arrow = ::LoadCursorW(nullptr, IDC_ARROW);
  const HCURSOR wait = ::LoadCursorW(nullptr, IDC_WAIT);
  ::SetCursor(arrow);
  {
    CWaitCursor outer;
    EXPECT_EQ(::GetCursor(), wait);
    {
      CWaitCursor inner;
      EXPECT_EQ(::GetCursor(), wait);
    }
    EXPECT_EQ(::GetCursor(), wait);
    EXPECT_TRUE(CWaitCursor::IsShowing());
  }
  EXPECT_EQ(::GetCursor(), arrow);
  EXPECT_FALSE(CWaitCursor::IsShowing());
}

TEST(WaitCursorTest, AnErrorLeavingTheScopeRestoresTheCursor) {
  const HCURSOR arrow = ::LoadCursorW(nullptr, IDC_ARROW);
  ::SetCursor(arrow);
  try {
    CWaitCursor wait;
    throw 1;
  } catch (int) {
  }
  EXPECT_EQ(::GetCursor(), arrow);
}

}  // namespace
