// The framework's own modal loop: every message of the thread passes the dialog's and the
// application's PreTranslateMessage while a dialog is up; the owner is disabled for the run and
// gets the activation and its focus back; modal windows opened from a dialog are owned by it.
#include <gtest/gtest.h>

#include <windows.h>
#include <commdlg.h>

#include <functional>
#include <vector>

#include "cfg_app.h"
#include "dialog.h"
#include "exception.h"
#include "file_dialog.h"
#include "property_page.h"
#include "property_sheet.h"
#include "resource.h"
#include "ui_test_support.h"
#include "win_app.h"

namespace {

// Runs `work` once, from the message loop that is running a little later.
void RunSoon(std::function<void()> work) {
  static std::function<void()> pending;
  static UINT_PTR timer = 0;
  pending = std::move(work);
  timer = ::SetTimer(nullptr, 0, 50, [](HWND, UINT, UINT_PTR, DWORD) {
    ::KillTimer(nullptr, timer);
    auto once = std::move(pending);
    pending = nullptr;
    if (once) once();
  });
}

class CKeyWatchingDialog : public CDialog {
 public:
  CKeyWatchingDialog() : CDialog(IDD_ADDPROGRAM) {}
  BOOL PreTranslateMessage(MSG* msg) override {
    if (msg->message == WM_KEYDOWN || msg->message == WM_APP) seen.push_back(*msg);
    return CDialog::PreTranslateMessage(msg);
  }
  std::vector<MSG> seen;
};

bool Saw(const std::vector<MSG>& seen, UINT message, HWND window, WPARAM wParam) {
  for (const MSG& msg : seen) {
    if (msg.message == message && msg.hwnd == window && msg.wParam == wParam) return true;
  }
  return false;
}

TEST(ModalLoopTest, TheDialogsPreTranslateMessageSeesAKeyPressedWhileItIsUp) {
  CKeyWatchingDialog dialog;
  HWND edit = nullptr;
  std::wstring typed;
  const HWND outside = ::CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 1, 1, HWND_MESSAGE, nullptr, nullptr, nullptr);
  RunModalWithSteps([&] { return dialog.DoModal(); },
                    {[&](HWND window) {
                       edit = ::GetDlgItem(window, IDC_PROGRAM_NAME);
                       ::SetFocus(edit);
                       // The key as the keyboard queues it for the focus window.
                       ::PostMessageW(edit, WM_KEYDOWN, 'Q', 0x00100001);
                       ::PostMessageW(outside, WM_APP, 7, 0);
                       ::PostThreadMessageW(::GetCurrentThreadId(), WM_APP, 8, 0);
                     },
                     [&](HWND) { typed = WindowText(edit); }});
  ::DestroyWindow(outside);

  EXPECT_TRUE(Saw(dialog.seen, WM_KEYDOWN, edit, 'Q'));
  EXPECT_TRUE(Saw(dialog.seen, WM_APP, outside, 7)) << "a message for a window outside the dialog";
  EXPECT_TRUE(Saw(dialog.seen, WM_APP, nullptr, 8)) << "a message for the thread";
  EXPECT_EQ(typed, L"q") << "the key was still translated and delivered";
}

TEST(ModalLoopTest, PreTranslateMessageThatTakesAKeyKeepsItFromTheControl) {
  class CKeyEatingDialog : public CDialog {
   public:
    CKeyEatingDialog() : CDialog(IDD_ADDPROGRAM) {}
    BOOL PreTranslateMessage(MSG* msg) override {
      return msg->message == WM_KEYDOWN ? TRUE : CDialog::PreTranslateMessage(msg);
    }
  } dialog;
  std::wstring typed = L"unchanged";
  HWND edit = nullptr;
  RunModalWithSteps([&] { return dialog.DoModal(); },
                    {[&](HWND window) {
                       edit = ::GetDlgItem(window, IDC_PROGRAM_NAME);
                       ::SetFocus(edit);
                       ::PostMessageW(edit, WM_KEYDOWN, 'Q', 0x00100001);
                     },
                     [&](HWND) { typed = WindowText(edit); }});
  EXPECT_EQ(typed, L"");
}

// Two dialogs, the outer one standing in for the program's main window.
class ModalOwnerTest : public ::testing::Test {
 protected:
  void SetUp() override { TestApp().m_pMainWnd = &m_outer; }
  void TearDown() override { TestApp().m_pMainWnd = nullptr; }
  CDialog m_outer{IDD_ADDPROGRAM};
};

TEST_F(ModalOwnerTest, ADialogIsOwnedByTheWindowInFrontWhichStaysDisabledAndGetsItsFocusBack) {
  CDialog inner(IDD_ABOUTBOX);
  HWND outerWindow = nullptr, innerOwner = nullptr, focusAfter = nullptr, outerEdit = nullptr;
  BOOL outerEnabledDuring = TRUE, outerEnabledAfter = FALSE;
  INT_PTR innerResult = 0;
  RunModalWithSteps([&] { return m_outer.DoModal(); },
                    {[&](HWND window) {
                       outerWindow = window;
                       outerEdit = ::GetDlgItem(window, IDC_PROGRAM_NAME);
                       ::SetFocus(outerEdit);
                       RunSoon([&] {
                         innerOwner = ::GetWindow(inner.m_hWnd, GW_OWNER);
                         outerEnabledDuring = ::IsWindowEnabled(outerWindow);
                         ::PostMessageW(inner.m_hWnd, WM_COMMAND, IDOK, 0);
                       });
                       innerResult = inner.DoModal();
                       outerEnabledAfter = ::IsWindowEnabled(outerWindow);
                       focusAfter = ::GetFocus();
                     }});
  EXPECT_EQ(innerResult, IDOK);
  EXPECT_EQ(innerOwner, outerWindow);
  EXPECT_FALSE(outerEnabledDuring);
  EXPECT_TRUE(outerEnabledAfter);
  EXPECT_EQ(focusAfter, outerEdit);
  EXPECT_EQ(inner.m_hWnd, nullptr) << "the dialog's window is gone after the run";
}

// The file dialog's window: a visible window of this thread owned by `owner`.
HWND OwnedWindowOf(HWND owner) {
  return FindThreadWindow([owner](HWND window) { return ::GetWindow(window, GW_OWNER) == owner; });
}

TEST_F(ModalOwnerTest, AFileDialogOpenedFromAModalDialogIsOwnedByThatDialog) {
  CDialog inner(IDD_ABOUTBOX);
  HWND innerWindow = nullptr, fileDialog = nullptr;
  BOOL innerEnabledDuring = TRUE, innerEnabledAfter = FALSE;
  INT_PTR fileResult = 0;
  RunModalWithSteps([&] { return m_outer.DoModal(); }, {[&](HWND) {
                      RunSoon([&] {
                        innerWindow = inner.m_hWnd;
                        CFileDialog files(TRUE, nullptr, nullptr, OFN_FILEMUSTEXIST, L"All Files (*.*)|*.*||");
                        // The file dialog appears some time after its run starts.
                        std::function<void()> findIt;
                        int tries = 0;
                        findIt = [&] {
                          fileDialog = OwnedWindowOf(innerWindow);
                          if (fileDialog == nullptr && ++tries < 100) {
                            RunSoon(findIt);
                            return;
                          }
                          innerEnabledDuring = ::IsWindowEnabled(innerWindow);
                          if (fileDialog != nullptr) ::PostMessageW(fileDialog, WM_COMMAND, IDCANCEL, 0);
                        };
                        RunSoon(findIt);
                        fileResult = files.DoModal();
                        innerEnabledAfter = ::IsWindowEnabled(innerWindow);
                        ::PostMessageW(innerWindow, WM_COMMAND, IDCANCEL, 0);
                      });
                      inner.DoModal();
                    }});
  ASSERT_NE(fileDialog, nullptr) << "no window owned by the dialog appeared";
  EXPECT_FALSE(innerEnabledDuring);
  EXPECT_EQ(fileResult, IDCANCEL);
  EXPECT_TRUE(innerEnabledAfter);
}

TEST(ModalLoopTest, AQuitRequestEndsTheDialogAndReachesTheOuterLoop) {
  CDialog dialog(IDD_ABOUTBOX);
  // Run without the step harness: its clean-up would take the quit request off the queue.
  RunSoon([] { ::PostQuitMessage(3); });
  const INT_PTR result = dialog.DoModal();
  MSG quit{};
  const BOOL queued = ::PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
  EXPECT_EQ(result, -1);
  ASSERT_TRUE(queued);
  EXPECT_EQ(quit.wParam, 3u);
}

TEST(ModalLoopTest, EndDialogDuringInitialisationEndsTheRunBeforeItIsShown) {
  class CEndsAtOnce : public CDialog {
   public:
    CEndsAtOnce() : CDialog(IDD_ABOUTBOX) {}
    BOOL OnInitDialog() override {
      EndDialog(IDRETRY);
      return TRUE;
    }
  } dialog;
  bool stepRan = false;
  const INT_PTR result = RunModalWithSteps([&] { return dialog.DoModal(); }, {[&](HWND) { stepRan = true; }});
  EXPECT_EQ(result, IDRETRY);
  EXPECT_FALSE(stepRan);
}

TEST(SheetEndDialogTest, EndDialogAfterTheSheetIsUpEndsItsRunWithTheResult) {
  CPropertySheet sheet(AFX_IDS_APP_TITLE);
  CPropertyPage page(IDD_OPTIONS);
  sheet.AddPage(&page);
  BoxRecorder boxes;
  const INT_PTR result = RunModalWithSteps([&] { return sheet.DoModal(); }, {[&](HWND) {
                                              page.SetModified(TRUE);
                                              sheet.EndDialog(IDOK);
                                            }});
  EXPECT_EQ(result, IDOK);
  EXPECT_TRUE(boxes.boxes.empty());
  EXPECT_EQ(sheet.m_hWnd, nullptr);
}

class CFailingStartApp : public CWinApp {
 public:
  BOOL InitInstance() override { throw CResourceException(L"No string for the sheet."); }
};

TEST(StartupTest, AnErrorWhileTheProgramStartsIsReportedAndEndsItWithAFailureCode) {
  BoxRecorder boxes;
  int exitCode = 0;
  {
    CFailingStartApp app;
    exitCode = AfxWinMain();
  }
  EXPECT_EQ(exitCode, kExitStartupFailed);
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].text, L"No string for the sheet.");
  EXPECT_EQ(boxes.boxes[0].type & MB_ICONMASK, static_cast<UINT>(MB_ICONSTOP));
  EXPECT_EQ(AfxGetApp(), static_cast<CWinApp*>(&TestApp())) << "the program's application is back";
}

}  // namespace
