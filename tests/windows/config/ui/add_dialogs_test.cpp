// The two Add/Edit dialogs on their own: what they show for the values they are opened with, their
// enabling rules, and what OK refuses.
#include <gtest/gtest.h>

#include <windows.h>
#include <dlgs.h>

#include "add_program.h"
#include "add_wnd_class.h"
#include "list_page_test_support.h"
#include "resource.h"
#include "ui_test_support.h"

namespace {

bool Enabled(HWND dialog, int id) { return ::IsWindowEnabled(::GetDlgItem(dialog, id)) != FALSE; }
bool Checked(HWND dialog, int id) { return ::IsDlgButtonChecked(dialog, id) == BST_CHECKED; }
void PostOk(HWND dialog) { ::PostMessageW(dialog, WM_COMMAND, IDOK, 0); }

// The seven controls that need a class name, Translate aside.
constexpr int kNamedControls[] = {IDC_WHEEL_ALWAYS, IDC_WHEEL_IFSCROLLBAR, IDC_WHEEL_NEVER, IDC_FOCUS_DEFAULT,
                                  IDC_FOCUS_YES,    IDC_FOCUS_NO,          IDOK};

int EnabledNamedControls(HWND dialog) {
  int count = 0;
  for (int id : kNamedControls) count += Enabled(dialog, id) ? 1 : 0;
  return count;
}

TEST(AddWndClassTest, AddModeStartsWithDefaultsAndEnablesTheChoicesOnceNamed) {
  CAddWndClass dialog(IDS_TITLE_ADD, L"", 0x10000);
  std::wstring caption;
  bool always = false, focusDefault = false, translate = true, translateEnabled = true;
  int enabledEmpty = -1, enabledNamed = -1;
  bool translateEnabledNamed = false, translateEnabledNever = true;
  const INT_PTR result = RunModalWithSteps([&] { return dialog.DoModal(); },
                                           {[&](HWND window) {
                                              caption = WindowText(window);
                                              always = Checked(window, IDC_WHEEL_ALWAYS);
                                              focusDefault = Checked(window, IDC_FOCUS_DEFAULT);
                                              translate = Checked(window, IDC_TRANSLATE);
                                              enabledEmpty = EnabledNamedControls(window);
                                              translateEnabled = Enabled(window, IDC_TRANSLATE);
                                              ::SetDlgItemTextW(window, IDC_CLASSNAME, L"E");
                                              enabledNamed = EnabledNamedControls(window);
                                              translateEnabledNamed = Enabled(window, IDC_TRANSLATE);
                                              ::SendMessageW(::GetDlgItem(window, IDC_TRANSLATE), BM_CLICK, 0, 0);
                                              ::SendMessageW(::GetDlgItem(window, IDC_WHEEL_NEVER), BM_CLICK, 0, 0);
                                              translateEnabledNever = Enabled(window, IDC_TRANSLATE);
                                              PostOk(window);
                                            }});
  EXPECT_EQ(caption, L"Add");
  EXPECT_TRUE(always);
  EXPECT_TRUE(focusDefault);
  EXPECT_FALSE(translate);
  EXPECT_EQ(enabledEmpty, 0);
  EXPECT_FALSE(translateEnabled);
  EXPECT_EQ(enabledNamed, 7);
  EXPECT_TRUE(translateEnabledNamed);
  EXPECT_FALSE(translateEnabledNever);
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(dialog.m_strClassName, L"E");
  EXPECT_EQ(dialog.m_nWheelMode, 2);
  EXPECT_EQ(dialog.m_bTranslate, FALSE);  // Never drops the ticked Translate
}

TEST(AddWndClassTest, OpensWithTheChoicesOfTheFlags) {
  struct Case {
    DWORD flags;
    int wheelId;
    int focusId;
    bool translate;
  };
  const Case cases[] = {{0x20005, IDC_WHEEL_IFSCROLLBAR, IDC_FOCUS_YES, true},
                        {0x30006, IDC_WHEEL_ALWAYS, IDC_FOCUS_YES, false},
                        {0x4, IDC_WHEEL_NEVER, IDC_FOCUS_YES, false},
                        {0x40002, IDC_WHEEL_NEVER, IDC_FOCUS_NO, false}};
  for (const Case& c : cases) {
    CAddWndClass dialog(IDS_TITLE_EDIT, L"Edit", c.flags);
    bool wheel = false, focus = false, translate = false, translateEnabled = false;
    std::wstring caption;
    RunModalWithSteps([&] { return dialog.DoModal(); }, {[&](HWND window) {
                        caption = WindowText(window);
                        wheel = Checked(window, c.wheelId);
                        focus = Checked(window, c.focusId);
                        translate = Checked(window, IDC_TRANSLATE);
                        translateEnabled = Enabled(window, IDC_TRANSLATE);
                      }});
    EXPECT_EQ(caption, L"Edit");
    EXPECT_TRUE(wheel) << std::hex << c.flags;
    EXPECT_TRUE(focus) << std::hex << c.flags;
    EXPECT_EQ(translate, c.translate) << std::hex << c.flags;
    EXPECT_EQ(translateEnabled, c.wheelId != IDC_WHEEL_NEVER) << std::hex << c.flags;
  }
}

TEST(AddWndClassTest, EmptyingTheNameMovesTheFocusFromAChoiceToTheEdit) {
  CAddWndClass dialog(IDS_TITLE_EDIT, L"Edit", 0x10000);
  HWND focus = nullptr;
  HWND edit = nullptr;
  int enabled = -1;
  RunModalWithSteps([&] { return dialog.DoModal(); }, {[&](HWND window) {
                      edit = ::GetDlgItem(window, IDC_CLASSNAME);
                      ::SendMessageW(window, WM_NEXTDLGCTL,
                                     reinterpret_cast<WPARAM>(::GetDlgItem(window, IDC_WHEEL_ALWAYS)), TRUE);
                      ::SetDlgItemTextW(window, IDC_CLASSNAME, L"");
                      focus = ::GetFocus();
                      enabled = EnabledNamedControls(window);
                    }});
  EXPECT_EQ(focus, edit);
  EXPECT_EQ(enabled, 0);
}

TEST(AddWndClassTest, ANameOverFiveHundredTwelveCharactersIsRefused) {
  CAddWndClass dialog(IDS_TITLE_ADD, L"", 0x10000);
  BoxRecorder boxes;
  bool openAfterLongName = false;
  const INT_PTR result = RunModalWithSteps([&] { return dialog.DoModal(); },
                                           {[&](HWND window) {
                                              ::SetDlgItemTextW(window, IDC_CLASSNAME, std::wstring(513, L'c').c_str());
                                              PostOk(window);
                                            },
                                            [&](HWND window) {
                                              openAfterLongName = ::IsWindowVisible(window) != FALSE;
                                              ::SetDlgItemTextW(window, IDC_CLASSNAME, std::wstring(512, L'c').c_str());
                                              PostOk(window);
                                            }});
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].text, L"Please enter no more than 512 characters.");
  EXPECT_TRUE(openAfterLongName);
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(dialog.m_strClassName, std::wstring(512, L'c'));
}

TEST(AddWndClassTest, OkWithAnEmptyNameIsRefusedAndCancelKeepsTheConstructedValues) {
  CAddWndClass dialog(IDS_TITLE_ADD, L"", 0x20005);
  BoxRecorder boxes;
  HWND focus = nullptr, edit = nullptr;
  const INT_PTR result = RunModalWithSteps([&] { return dialog.DoModal(); },
                                           {[&](HWND window) { PostOk(window); },
                                            [&](HWND window) {
                                              edit = ::GetDlgItem(window, IDC_CLASSNAME);
                                              focus = ::GetFocus();
                                              ::SendMessageW(::GetDlgItem(window, IDC_WHEEL_NEVER), BM_CLICK, 0, 0);
                                            }});
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].text, LoadText(IDS_NEED_CLASS_NAME));
  EXPECT_EQ(focus, edit);
  EXPECT_EQ(result, IDCANCEL);
  EXPECT_EQ(dialog.m_nWheelMode, 1);
  EXPECT_EQ(dialog.m_bTranslate, TRUE);
  EXPECT_EQ(dialog.m_nFocusMode, 1);
}

TEST(AddProgramTest, OkFollowsTheTextAndAnEmptyTextIsRefused) {
  CAddProgram dialog(IDS_TITLE_EDIT, L"C:\\Tools\\app.exe");
  BoxRecorder boxes;
  std::wstring caption, text;
  bool okAtStart = false, okEmpty = true, okTyped = false;
  const INT_PTR result = RunModalWithSteps([&] { return dialog.DoModal(); },
                                           {[&](HWND window) {
                                              caption = WindowText(window);
                                              text = WindowText(::GetDlgItem(window, IDC_PROGRAM_NAME));
                                              okAtStart = Enabled(window, IDOK);
                                              ::SetDlgItemTextW(window, IDC_PROGRAM_NAME, L"");
                                              okEmpty = Enabled(window, IDOK);
                                              PostOk(window);
                                            },
                                            [&](HWND window) {
                                              ::SetDlgItemTextW(window, IDC_PROGRAM_NAME, L"  ");
                                              okTyped = Enabled(window, IDOK);
                                              PostOk(window);
                                            }});
  EXPECT_EQ(caption, L"Edit");
  EXPECT_EQ(text, L"C:\\Tools\\app.exe");
  EXPECT_TRUE(okAtStart);
  EXPECT_FALSE(okEmpty);
  EXPECT_TRUE(okTyped);
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].text, LoadText(IDS_NEED_PROGRAM_NAME));
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(dialog.m_strName, L"  ");
}

// The visible dialog of this thread other than `dialog`: the one it opened.
HWND OtherDialog(HWND dialog) {
  return FindThreadWindow([dialog](HWND window) {
    wchar_t className[16] = {};
    ::GetClassNameW(window, className, 16);
    return window != dialog && std::wstring(className) == L"#32770";
  });
}

// Browse opens the open-file dialog over the Add/Edit dialog; a chosen file's full path replaces
// the text, selected and with the focus, and a cancelled choice changes nothing.
TEST(AddProgramTest, BrowsePutsTheChosenPathInTheEdit) {
  wchar_t self[MAX_PATH] = {};
  ::GetModuleFileNameW(nullptr, self, MAX_PATH);
  const std::wstring chosen = self;
  for (const bool choose : {true, false}) {
    CAddProgram dialog(IDS_TITLE_EDIT, L"old.exe");
    HWND addDialog = nullptr, fileDialog = nullptr, fileDialogOwner = nullptr, edit = nullptr, focus = nullptr;
    std::wstring initialName, text;
    DWORD selStart = 1, selEnd = 0;
    // The file dialog takes a while to open under Wine: a step per tick looks for it until it shows.
    const ModalStep answerFileDialog = [&](HWND) {
      if (fileDialog != nullptr || addDialog == nullptr) return;
      fileDialog = OtherDialog(addDialog);
      if (fileDialog == nullptr) return;
      fileDialogOwner = ::GetWindow(fileDialog, GW_OWNER);
      // The explorer-style dialog names the file in a combo box, the old style in an edit.
      const int nameId = ::GetDlgItem(fileDialog, cmb13) != nullptr ? cmb13 : edt1;
      initialName = WindowText(::GetDlgItem(fileDialog, nameId));
      if (choose) {
        ::SetDlgItemTextW(fileDialog, nameId, chosen.c_str());
        ::PostMessageW(fileDialog, WM_COMMAND, IDOK, 0);
      } else {
        ::PostMessageW(fileDialog, WM_COMMAND, IDCANCEL, 0);
      }
    };
    std::vector<ModalStep> steps = {[&](HWND window) {
      addDialog = window;
      PostClick(window, IDC_PROGRAM_BROWSE);
    }};
    steps.insert(steps.end(), 150, answerFileDialog);
    steps.push_back([&](HWND) {
      edit = ::GetDlgItem(addDialog, IDC_PROGRAM_NAME);
      text = WindowText(edit);
      ::SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&selStart), reinterpret_cast<LPARAM>(&selEnd));
      focus = ::GetFocus();
    });
    RunModalWithSteps([&] { return dialog.DoModal(); }, std::move(steps));
    ASSERT_NE(fileDialog, nullptr) << choose;
    // Its owner is the modal owner of the application's main window, which this test program lacks.
    (void)fileDialogOwner;
    EXPECT_EQ(initialName, L"old.exe") << choose;
    if (choose) {
      EXPECT_EQ(text, chosen);
      EXPECT_EQ(selStart, 0u);
      EXPECT_EQ(selEnd, chosen.size());
      EXPECT_EQ(focus, edit);
    } else {
      EXPECT_EQ(text, L"old.exe");
    }
  }
}

}  // namespace
