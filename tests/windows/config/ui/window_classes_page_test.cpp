// The Window Class Rules page in a sheet against Wine's registry: the Wheelable texts of stored
// flags, Add with the dialog's defaults, Edit of a rule, duplicates and apply.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include "list_page_test_support.h"
#include "property_sheet.h"
#include "cfg_app.h"
#include "resource.h"
#include "settings_schema.h"
#include "ui_test_support.h"
#include "wide_text.h"
#include "window_classes_page.h"

namespace {

const wchar_t* const kSubkey = vorlix::win::Wide(vorlix::schema::kSpecialWndClassesSubkey);
using Rows = std::vector<std::pair<std::wstring, std::wstring>>;

class WindowClassesPageTest : public ::testing::Test {
 protected:
  void SetUp() override { DeleteSettingsKey(); }
  void TearDown() override { DeleteSettingsKey(); }

  void Run(std::vector<ModalStep> steps) { RunPageInSheet(page, std::move(steps)); }
  HWND List() const { return ::GetDlgItem(page.m_hWnd, IDC_WNDCLASS_LIST); }

  // Answers the open rule dialog: the name (when given), one radio button or box to click, then OK.
  static ModalStep Answer(const wchar_t* name, int clickId = 0) {
    return [name, clickId](HWND) {
      const HWND dialog = OpenDialogWith(IDC_CLASSNAME);
      ASSERT_NE(dialog, nullptr);
      if (name != nullptr) ::SetDlgItemTextW(dialog, IDC_CLASSNAME, name);
      if (clickId != 0) ::SendMessageW(::GetDlgItem(dialog, clickId), BM_CLICK, 0, 0);
      PostClick(dialog, IDOK);
    };
  }

  CWindowClassesPage page;
  BoxRecorder boxes;
};

TEST_F(WindowClassesPageTest, ShowsStoredFlagsInTheirPrecedenceAndSortsNamesFromAToZ) {
  WriteDword(kSubkey, L"msctls_trackbar32", 0x30000);
  WriteDword(kSubkey, L"Edit", 0x40001);
  WriteDword(kSubkey, L"button", 0x4);
  WriteDword(kSubkey, L"ListBox", 0x20001);
  WriteDword(kSubkey, L"Static", 0x10006);
  WriteDword(kSubkey, L"RichEdit", 0x10003);
  Rows rows;
  Run({[&](HWND) { rows = ListRows(List()); }});
  const Rows expected = {{L"button", L"Never, Focus"},          {L"Edit", L"Never"},
                         {L"ListBox", L"IfScrollBar, Translate"}, {L"msctls_trackbar32", L"Always"},
                         {L"RichEdit", L"Always, Translate, NoFocus"}, {L"Static", L"Always, Focus"}};
  EXPECT_EQ(rows, expected);
}

TEST_F(WindowClassesPageTest, AddWithDefaultsEditAndApplyStoreThePackedFlags) {
  WriteDword(kSubkey, L"button", 0x4);
  WriteDword(kSubkey, L"Other", 0x10100);  // a bit of no meaning survives until the rule is edited
  bool neverChecked = false;
  Rows rows;
  Run({[&](HWND) { PostClick(page.m_hWnd, IDC_WNDCLASS_ADD); },
       Answer(L"Edit"),
       [&](HWND) {
         SelectRow(List(), 0);  // button
         PostClick(page.m_hWnd, IDC_WNDCLASS_EDIT);
       },
       [&](HWND) {
         const HWND dialog = OpenDialogWith(IDC_CLASSNAME);
         ASSERT_NE(dialog, nullptr);
         neverChecked = ::IsDlgButtonChecked(dialog, IDC_WHEEL_NEVER) == BST_CHECKED;
         PostClick(dialog, IDOK);
       },
       [&](HWND sheet) {
         rows = ListRows(List());
         PressApply(sheet);
       }});
  EXPECT_TRUE(neverChecked);
  EXPECT_EQ(rows, (Rows{{L"button", L"Never, Focus"}, {L"Edit", L"Always"}, {L"Other", L"Always"}}));
  const std::map<std::wstring, StoredRegistryValue> expected = {
      {L"button", Dword(0x40004)}, {L"Edit", Dword(0x10000)}, {L"Other", Dword(0x10100)}};
  EXPECT_EQ(ReadValues(kSubkey), expected);
  EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(WindowClassesPageTest, DuplicateNamesAreRefusedAndFlagOrCaseEditsReplaceInPlace) {
  WriteDword(kSubkey, L"button", 0x10000);
  WriteDword(kSubkey, L"Edit", 0x10000);
  Rows rows;
  Run({[&](HWND) { PostClick(page.m_hWnd, IDC_WNDCLASS_ADD); },
       Answer(L"BUTTON"),
       [&](HWND) {
         SelectRow(List(), 1);  // Edit
         PostClick(page.m_hWnd, IDC_WNDCLASS_EDIT);
       },
       Answer(L"Button"),
       [&](HWND) {
         SelectRow(List(), 0);
         PostClick(page.m_hWnd, IDC_WNDCLASS_EDIT);
       },
       Answer(L"Button", IDC_WHEEL_IFSCROLLBAR),
       [&](HWND sheet) {
         rows = ListRows(List());
         PressApply(sheet);
       }});
  ASSERT_EQ(boxes.boxes.size(), 2u);
  EXPECT_EQ(boxes.boxes[0].text, LoadText(IDS_ERR_DUPLICATE_CLASS_ADD));
  EXPECT_EQ(boxes.boxes[1].text, LoadText(IDS_ERR_DUPLICATE_CLASS_CHANGE));
  EXPECT_EQ(rows, (Rows{{L"Button", L"IfScrollBar"}, {L"Edit", L"Always"}}));
  const std::map<std::wstring, StoredRegistryValue> expected = {{L"Button", Dword(0x20000)},
                                                                {L"Edit", Dword(0x10000)}};
  EXPECT_EQ(ReadValues(kSubkey), expected);
}

}  // namespace
