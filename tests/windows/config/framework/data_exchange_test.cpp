// Dialog data exchange on the window class rule template: text, check box, radio groups, control
// binding, and the length check that refuses OK with the framework's message.
#include <gtest/gtest.h>

#include <string>

#include "button.h"
#include "data_exchange.h"
#include "dialog.h"
#include "edit.h"
#include "resource.h"
#include "ui_test_support.h"

namespace {

constexpr int kMaxNameChars = 512;

class CRuleDialog : public CDialog {
 public:
  CRuleDialog() : CDialog(IDD_ADDWNDCLASS) {}
  CString m_strClassName = L"Edit";
  BOOL m_bTranslate = TRUE;
  int m_nWheelMode = 1;
  int m_nFocusMode = 2;
  CEdit m_editClassName;
  CButton m_chkTranslate;

 protected:
  void DoDataExchange(CDataExchange* dx) override {
    DDX_Text(dx, IDC_CLASSNAME, m_strClassName);
    DDV_MaxChars(dx, m_strClassName, kMaxNameChars);
    DDX_Check(dx, IDC_TRANSLATE, m_bTranslate);
    DDX_Radio(dx, IDC_WHEEL_ALWAYS, m_nWheelMode);
    DDX_Radio(dx, IDC_FOCUS_DEFAULT, m_nFocusMode);
    DDX_Control(dx, IDC_CLASSNAME, m_editClassName);
    DDX_Control(dx, IDC_TRANSLATE, m_chkTranslate);
  }
};

bool Checked(HWND dialog, int id) { return ::SendDlgItemMessageW(dialog, id, BM_GETCHECK, 0, 0) == BST_CHECKED; }

void Click(HWND dialog, int id) { ::SendMessageW(::GetDlgItem(dialog, id), BM_CLICK, 0, 0); }

TEST(DataExchangeTest, LoadsMembersIntoControlsAndSavesThemBackOnOk) {
  CRuleDialog dialog;
  std::wstring shownName;
  bool translate = false, ifScrollBar = false, noFocus = false, otherRadios = true, bound = false;
  const INT_PTR result = RunModalWithSteps([&] { return dialog.DoModal(); },
                                           {[&](HWND window) {
                                              shownName = WindowText(::GetDlgItem(window, IDC_CLASSNAME));
                                              translate = Checked(window, IDC_TRANSLATE);
                                              ifScrollBar = Checked(window, IDC_WHEEL_IFSCROLLBAR);
                                              noFocus = Checked(window, IDC_FOCUS_NO);
                                              otherRadios = Checked(window, IDC_WHEEL_ALWAYS) ||
                                                            Checked(window, IDC_WHEEL_NEVER) ||
                                                            Checked(window, IDC_FOCUS_DEFAULT) ||
                                                            Checked(window, IDC_FOCUS_YES);
                                              bound = dialog.m_editClassName.m_hWnd == ::GetDlgItem(window, IDC_CLASSNAME);
                                              ::SetDlgItemTextW(window, IDC_CLASSNAME, L"msctls_trackbar32");
                                              Click(window, IDC_TRANSLATE);
                                              Click(window, IDC_WHEEL_NEVER);
                                              Click(window, IDC_FOCUS_YES);
                                              Click(window, IDOK);
                                            }});
  EXPECT_EQ(shownName, L"Edit");
  EXPECT_TRUE(translate);
  EXPECT_TRUE(ifScrollBar);
  EXPECT_TRUE(noFocus);
  EXPECT_FALSE(otherRadios);
  EXPECT_TRUE(bound);
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(dialog.m_strClassName, L"msctls_trackbar32");
  EXPECT_EQ(dialog.m_bTranslate, FALSE);
  EXPECT_EQ(dialog.m_nWheelMode, 2);
  EXPECT_EQ(dialog.m_nFocusMode, 1);
}

TEST(DataExchangeTest, TooLongTextIsRefusedWithTheFrameworkMessageAndFocusedForCorrection) {
  BoxRecorder boxes;
  CRuleDialog dialog;
  const std::wstring tooLong(kMaxNameChars + 1, L'x');
  bool stillOpen = false;
  bool focusOnEdit = false;
  DWORD selection = 0;
  RunModalWithSteps([&] { return dialog.DoModal(); },
                    {[&](HWND window) {
                       // Typing stops at the limit; a program can still put a longer text in.
                       ::SendDlgItemMessageW(window, IDC_CLASSNAME, EM_LIMITTEXT, 0, 0);
                       ::SetDlgItemTextW(window, IDC_CLASSNAME, tooLong.c_str());
                       ::SetFocus(::GetDlgItem(window, IDC_TRANSLATE));
                       Click(window, IDOK);
                     },
                     [&](HWND window) {
                       stillOpen = ::IsWindowVisible(window) != FALSE;
                       focusOnEdit = ::GetFocus() == ::GetDlgItem(window, IDC_CLASSNAME);
                       selection = static_cast<DWORD>(::SendDlgItemMessageW(window, IDC_CLASSNAME, EM_GETSEL, 0, 0));
                     }});
  EXPECT_TRUE(stillOpen);
  EXPECT_TRUE(focusOnEdit);
  EXPECT_EQ(LOWORD(selection), 0);
  EXPECT_EQ(HIWORD(selection), kMaxNameChars + 1) << "all of the text is selected";
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].text, L"Please enter no more than 512 characters.");
  EXPECT_EQ(boxes.boxes[0].caption, L"Vorlix Configuration");
}

TEST(DataExchangeTest, LoadingLimitsTheEditToTheMaximumLength) {
  CRuleDialog dialog;
  LRESULT limit = 0;
  RunModalWithSteps([&] { return dialog.DoModal(); }, {[&](HWND window) {
                      limit = ::SendDlgItemMessageW(window, IDC_CLASSNAME, EM_GETLIMITTEXT, 0, 0);
                    }});
  EXPECT_EQ(limit, kMaxNameChars);
}

}  // namespace
