// The Exclude Programs page in a sheet, driven by control id against Wine's registry: the list it
// loads, Add/Edit/Delete through its dialog, duplicates, apply and reload.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include "list_page_test_support.h"
#include "programs_page.h"
#include "property_sheet.h"
#include "cfg_app.h"
#include "resource.h"
#include "settings_key.h"
#include "settings_reload.h"
#include "settings_schema.h"
#include "ui_test_support.h"
#include "wide_text.h"

namespace {

const wchar_t* const kSubkey = vorlix::win::Wide(vorlix::schema::kExcludeApplicationsSubkey);
// A volatile key of the tests' own: the system makes no lasting key below a volatile one, so a page
// handed it as its settings key cannot open its subkey there.
constexpr const wchar_t* kVolatileKeyPath = L"Software\\Ostrel\\VorlixTest-VolatileSettings";

// The page, and whether it holds a key.
class KeyHoldingProgramsPage : public CProgramsPage {
 public:
  bool HoldsAKey() const { return static_cast<bool>(m_hKey) || static_cast<bool>(m_hKeyList); }
};

using Rows = std::vector<std::pair<std::wstring, std::wstring>>;

class ProgramsPageTest : public ::testing::Test {
 protected:
  void SetUp() override { DeleteSettingsKey(); }
  void TearDown() override {
    SetSettingsKeyOpenerForTesting(nullptr);
    DeleteSettingsKey();
    ::RegDeleteKeyW(HKEY_CURRENT_USER, kVolatileKeyPath);
  }
  void Run(std::vector<ModalStep> steps) { RunPageInSheet(page, std::move(steps)); }
  HWND List() const { return ::GetDlgItem(page.m_hWnd, IDC_PROGRAM_LIST); }
  bool Enabled(int id) const { return ::IsWindowEnabled(::GetDlgItem(page.m_hWnd, id)) != FALSE; }

  // A step that answers the open Add/Edit dialog with `text` and OK.
  static ModalStep Answer(const std::wstring& text) {
    return [text](HWND) {
      const HWND dialog = OpenDialogWith(IDC_PROGRAM_NAME);
      ASSERT_NE(dialog, nullptr);
      ::SetDlgItemTextW(dialog, IDC_PROGRAM_NAME, text.c_str());
      PostClick(dialog, IDOK);
    };
  }

  KeyHoldingProgramsPage page;
  BoxRecorder boxes;
};

TEST_F(ProgramsPageTest, TheSettingsKeyComesThroughTheOpenerThatTestsInstall) {
  SetSettingsKeyOpenerForTesting([](HKEY*) -> LONG { return ERROR_ACCESS_DENIED; });
  bool holdsAKey = true;
  Run({[&](HWND) { holdsAKey = page.HoldsAKey(); }});
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].text, LoadText(IDS_ERR_OPEN_KEY));
  EXPECT_FALSE(holdsAKey);
  EXPECT_FALSE(SettingsSubkeyExists(kSubkey)) << "the page opened the real key past the opener";
}

TEST_F(ProgramsPageTest, ASubkeyThatCannotBeOpenedLeavesThePageHoldingNoKey) {
  SetSettingsKeyOpenerForTesting([](HKEY* key) {
    return ::RegCreateKeyExW(HKEY_CURRENT_USER, kVolatileKeyPath, 0, nullptr, REG_OPTION_VOLATILE, KEY_ALL_ACCESS,
                             nullptr, key, nullptr);
  });
  bool holdsAKey = true;
  Run({[&](HWND) { holdsAKey = page.HoldsAKey(); }});
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].text, LoadText(IDS_ERR_OPEN_KEY));
  EXPECT_FALSE(holdsAKey) << "the settings key stayed open without its subkey";
}

TEST_F(ProgramsPageTest, ListsStoredProgramsByNameThenFolderWithButtonsOff) {
  WriteDword(kSubkey, L"C:\\A\\b.exe", 0);
  WriteDword(kSubkey, L"D:\\Z\\a.exe", 7);
  WriteDword(kSubkey, L"C:\\Windows\\notepad.exe", 0);
  WriteDword(kSubkey, L"notepad.exe", 0);
  WriteDword(kSubkey, L"C:\\app.exe", 0);
  WriteString(kSubkey, L"text.exe", L"x");
  Rows rows;
  bool editEnabled = true, deleteEnabled = true;
  Run({[&](HWND) {
    rows = ListRows(List());
    editEnabled = Enabled(IDC_PROGRAM_EDIT);
    deleteEnabled = Enabled(IDC_PROGRAM_DELETE);
  }});
  const Rows expected = {{L"a.exe", L"D:\\Z"},
                         {L"app.exe", L"C:\\"},
                         {L"b.exe", L"C:\\A"},
                         {L"notepad.exe", L""},
                         {L"notepad.exe", L"C:\\Windows"}};
  EXPECT_EQ(rows, expected);
  EXPECT_FALSE(editEnabled);
  EXPECT_FALSE(deleteEnabled);
}

TEST_F(ProgramsPageTest, AddSelectsTheNewEntryAndApplyRewritesTheSubkey) {
  const std::wstring longName(400, L'x');  // too long to read: kept, never shown
  WriteDword(kSubkey, L"c:\\tools\\app.exe", 5);
  WriteDword(kSubkey, longName, 1);
  WriteString(kSubkey, L"stray", L"abc");
  std::wstring caption;
  bool okEnabledWhenEmpty = true;
  Rows rows;
  int selected = -1;
  bool modified = false, modifiedAfterApply = true;
  Run({[&](HWND) { PostClick(page.m_hWnd, IDC_PROGRAM_ADD); },
       [&](HWND) {
         const HWND dialog = OpenDialogWith(IDC_PROGRAM_NAME);
         ASSERT_NE(dialog, nullptr);
         caption = WindowText(dialog);
         okEnabledWhenEmpty = ::IsWindowEnabled(::GetDlgItem(dialog, IDOK)) != FALSE;
       },
       Answer(L"notepad.exe"),
       [&](HWND sheet) {
         rows = ListRows(List());
         selected = SelectedRow(List());
         modified = ApplyEnabled(sheet);
         PressApply(sheet);
       },
       [&](HWND sheet) { modifiedAfterApply = ApplyEnabled(sheet); }});
  EXPECT_EQ(caption, L"Add");
  EXPECT_FALSE(okEnabledWhenEmpty);
  EXPECT_EQ(rows, (Rows{{L"app.exe", L"c:\\tools"}, {L"notepad.exe", L""}}));
  EXPECT_EQ(selected, 1);
  EXPECT_TRUE(modified);
  EXPECT_FALSE(modifiedAfterApply);
  EXPECT_TRUE(boxes.boxes.empty());
  const std::map<std::wstring, StoredRegistryValue> expected = {
      {L"c:\\tools\\app.exe", Dword(0)}, {L"notepad.exe", Dword(0)}, {longName, Dword(1)}};
  EXPECT_EQ(ReadValues(kSubkey), expected);
}

TEST_F(ProgramsPageTest, DuplicatesAreRefusedAndALetterCaseEditReplacesInPlace) {
  WriteDword(kSubkey, L"c:\\tools\\app.exe", 0);
  WriteDword(kSubkey, L"notepad.exe", 0);
  Rows afterDuplicates, afterCaseEdit;
  Run({[&](HWND) { PostClick(page.m_hWnd, IDC_PROGRAM_ADD); },
       Answer(L"C:\\TOOLS\\APP.EXE"),
       [&](HWND) {
         SelectRow(List(), 1);  // notepad.exe
         PostClick(page.m_hWnd, IDC_PROGRAM_EDIT);
       },
       Answer(L"c:\\tools\\app.exe"),
       [&](HWND) {
         afterDuplicates = ListRows(List());
         SelectRow(List(), 0);
         PostClick(page.m_hWnd, IDC_PROGRAM_EDIT);
       },
       Answer(L"C:\\Tools\\App.exe"),
       [&](HWND sheet) {
         afterCaseEdit = ListRows(List());
         PressApply(sheet);
       }});
  ASSERT_EQ(boxes.boxes.size(), 2u);
  EXPECT_EQ(boxes.boxes[0].text, LoadText(IDS_ERR_DUPLICATE_PROGRAM_ADD));
  EXPECT_EQ(boxes.boxes[1].text, LoadText(IDS_ERR_DUPLICATE_PROGRAM_CHANGE));
  EXPECT_EQ(boxes.boxes[0].type & MB_ICONMASK, static_cast<UINT>(MB_ICONSTOP));
  EXPECT_EQ(afterDuplicates, (Rows{{L"app.exe", L"c:\\tools"}, {L"notepad.exe", L""}}));
  EXPECT_EQ(afterCaseEdit, (Rows{{L"App.exe", L"C:\\Tools"}, {L"notepad.exe", L""}}));
  const std::map<std::wstring, StoredRegistryValue> expected = {{L"C:\\Tools\\App.exe", Dword(0)},
                                                                {L"notepad.exe", Dword(0)}};
  EXPECT_EQ(ReadValues(kSubkey), expected);
}

TEST_F(ProgramsPageTest, EditMovesTheEntryAndDoubleClickOpensTheEditDialog) {
  WriteDword(kSubkey, L"a.exe", 0);
  WriteDword(kSubkey, L"b.exe", 0);
  std::wstring editCaption, editText;
  Rows rows;
  int selected = -1;
  Run({[&](HWND) {
         RECT rect{};
         rect.left = LVIR_BOUNDS;
         ::SendMessageW(List(), LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&rect));
         const LPARAM point = MAKELPARAM(rect.left + 5, (rect.top + rect.bottom) / 2);
         ::PostMessageW(List(), WM_LBUTTONDOWN, MK_LBUTTON, point);
         ::PostMessageW(List(), WM_LBUTTONUP, 0, point);
         ::PostMessageW(List(), WM_LBUTTONDBLCLK, MK_LBUTTON, point);
         ::PostMessageW(List(), WM_LBUTTONUP, 0, point);
       },
       [&](HWND) {
         const HWND dialog = OpenDialogWith(IDC_PROGRAM_NAME);
         ASSERT_NE(dialog, nullptr);
         editCaption = WindowText(dialog);
         editText = WindowText(::GetDlgItem(dialog, IDC_PROGRAM_NAME));
       },
       Answer(L"c.exe"),
       [&](HWND) {
         rows = ListRows(List());
         selected = SelectedRow(List());
       }});
  EXPECT_EQ(editCaption, L"Edit");
  EXPECT_EQ(editText, L"a.exe");
  EXPECT_EQ(rows, (Rows{{L"b.exe", L""}, {L"c.exe", L""}}));
  EXPECT_EQ(selected, 1);
}

TEST_F(ProgramsPageTest, DeletingTheLastEntryDisablesTheButtonsAndMovesTheFocusToTheList) {
  WriteDword(kSubkey, L"a.exe", 0);
  bool enabledWhenSelected = false, enabledAfterDelete = true;
  HWND focusAfterDelete = nullptr, list = nullptr;
  std::size_t rowsAfterDelete = 99;
  Run({[&](HWND) {
         SelectRow(List(), 0);
         enabledWhenSelected = Enabled(IDC_PROGRAM_EDIT) && Enabled(IDC_PROGRAM_DELETE);
         ::SendMessageW(page.m_hWnd, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(::GetDlgItem(page.m_hWnd, IDC_PROGRAM_DELETE)), TRUE);
         PostClick(page.m_hWnd, IDC_PROGRAM_DELETE);
       },
       [&](HWND) {
         rowsAfterDelete = ListRows(List()).size();
         enabledAfterDelete = Enabled(IDC_PROGRAM_EDIT) || Enabled(IDC_PROGRAM_DELETE);
         focusAfterDelete = ::GetFocus();
         list = List();
       }});
  EXPECT_TRUE(enabledWhenSelected);
  EXPECT_EQ(rowsAfterDelete, 0u);
  EXPECT_FALSE(enabledAfterDelete);
  EXPECT_EQ(focusAfterDelete, list);
}

TEST_F(ProgramsPageTest, EditAndDeleteWithNothingSelectedChangeNothing) {
  WriteDword(kSubkey, L"a.exe", 0);
  HWND dialog = nullptr;
  Rows rows;
  bool modified = true;
  Run({[&](HWND) {
         PostClick(page.m_hWnd, IDC_PROGRAM_EDIT);
         PostClick(page.m_hWnd, IDC_PROGRAM_DELETE);
       },
       [&](HWND sheet) {
         dialog = OpenDialogWith(IDC_PROGRAM_NAME);
         rows = ListRows(List());
         modified = ApplyEnabled(sheet);
       }});
  EXPECT_EQ(dialog, nullptr);
  EXPECT_EQ(rows, (Rows{{L"a.exe", L""}}));
  EXPECT_FALSE(modified);
  EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(ProgramsPageTest, ReloadDiscardsEditsAndShowsTheRegistry) {
  WriteDword(kSubkey, L"a.exe", 0);
  Rows rows;
  bool modifiedBefore = false, modifiedAfter = true;
  Run({[&](HWND) { PostClick(page.m_hWnd, IDC_PROGRAM_ADD); },
       Answer(L"b.exe"),
       [&](HWND sheet) {
         modifiedBefore = ApplyEnabled(sheet);
         WriteDword(kSubkey, L"z.exe", 0);
         EXPECT_EQ(::SendMessageW(page.m_hWnd, WM_SETTINGS_RELOAD, 0, 0), 0);
         rows = ListRows(List());
         modifiedAfter = ApplyEnabled(sheet);
       }});
  EXPECT_TRUE(modifiedBefore);
  EXPECT_EQ(rows, (Rows{{L"a.exe", L""}, {L"z.exe", L""}}));
  EXPECT_FALSE(modifiedAfter);
}

}  // namespace
