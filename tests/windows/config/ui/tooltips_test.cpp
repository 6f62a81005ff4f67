// Hints where users look for them: tooltips on Start and Stop and on the window finder's icon, each
// in a tooltip control that goes with its window, and whole texts for list cells cut short.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>
#include <prsht.h>

#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "add_wnd_class.h"
#include "cfg_property_sheet.h"
#include "list_page_test_support.h"
#include "resource.h"
#include "settings_schema.h"
#include "ui_test_support.h"
#include "wide_text.h"

namespace {

struct Tips {
  std::vector<HWND> controls;
  // Each tool's window and its text.
  std::map<HWND, std::wstring> texts;
};

BOOL CALLBACK CollectToolTip(HWND window, LPARAM param) noexcept {
  wchar_t className[64] = {};
  ::GetClassNameW(window, className, static_cast<int>(std::size(className)));
  if (std::wstring(className) == TOOLTIPS_CLASSW) reinterpret_cast<std::vector<HWND>*>(param)->push_back(window);
  return TRUE;
}

// The tooltip controls of this thread that `owner` owns, and the tools they hold.
Tips TipsOwnedBy(HWND owner) {
  std::vector<HWND> all;
  ::EnumThreadWindows(::GetCurrentThreadId(), &CollectToolTip, reinterpret_cast<LPARAM>(&all));
  Tips tips;
  for (HWND control : all) {
    if (::GetWindow(control, GW_OWNER) != owner) continue;
    tips.controls.push_back(control);
    const auto count = static_cast<UINT>(::SendMessageW(control, TTM_GETTOOLCOUNT, 0, 0));
    for (UINT index = 0; index < count; ++index) {
      TTTOOLINFOW tool{};
      tool.cbSize = TTTOOLINFOW_V2_SIZE;
      if (!::SendMessageW(control, TTM_ENUMTOOLSW, index, reinterpret_cast<LPARAM>(&tool))) continue;
      wchar_t text[512] = {};
      tool.lpszText = text;
      ::SendMessageW(control, TTM_GETTEXTW, std::size(text), reinterpret_cast<LPARAM>(&tool));
      if ((tool.uFlags & TTF_IDISHWND) != 0) tips.texts[reinterpret_cast<HWND>(tool.uId)] = text;
    }
  }
  return tips;
}

TEST(ToolTipsTest, StartAndStopSayWhatTheyDoAndTheirTooltipGoesWithTheSheet) {
  FakeService service;
  service.Install();
  CCfgPropertySheet sheet(AFX_IDS_APP_TITLE);
  Tips tips;
  HWND start = nullptr;
  HWND stop = nullptr;
  RunModalWithSteps([&] { return sheet.DoModal(); }, {[&](HWND window) {
                      const HWND page = sheet.GetPage(0)->m_hWnd;
                      start = ::GetDlgItem(page, IDC_START);
                      stop = ::GetDlgItem(page, IDC_STOP);
                      tips = TipsOwnedBy(window);
                    }});

  ASSERT_EQ(tips.controls.size(), 1u) << "one tooltip control for the Options page";
  EXPECT_EQ(tips.texts[start], LoadText(IDS_TIP_START));
  EXPECT_EQ(tips.texts[stop], LoadText(IDS_TIP_STOP));
  EXPECT_FALSE(tips.texts[start].empty());
  EXPECT_FALSE(::IsWindow(tips.controls[0])) << "the tooltip control outlived the sheet";
}

TEST(ToolTipsTest, TheFinderIconSaysWhatDraggingItDoesAndWhatShiftAndCtrlAdd) {
  CAddWndClass dialog(IDS_TITLE_ADD, L"Edit", 0x10000);
  Tips tips;
  HWND finder = nullptr;
  RunModalWithSteps([&] { return dialog.DoModal(); }, {[&](HWND) {
                      finder = ::GetDlgItem(dialog.m_hWnd, IDC_FINDER);
                      tips = TipsOwnedBy(dialog.m_hWnd);
                    }});

  ASSERT_EQ(tips.controls.size(), 1u);
  const std::wstring& text = tips.texts[finder];
  EXPECT_EQ(text, LoadText(IDS_TIP_FINDER));
  for (const wchar_t* word : {L"Drag", L"Shift", L"Ctrl", L"class name"}) {
    EXPECT_NE(text.find(word), std::wstring::npos) << "the hint lacks " << ::testing::PrintToString(std::wstring(word));
  }
  EXPECT_FALSE(::IsWindow(tips.controls[0])) << "the tooltip control outlived the dialog";
}

TEST(ToolTipsTest, ListCellsCutShortShowTheirWholeTextAndARowItsNameAndPath) {
  DeleteSettingsKey();
  const wchar_t* const programs = vorlix::win::Wide(vorlix::schema::kExcludeApplicationsSubkey);
  const std::wstring program = L"C:\\Program Files\\A Folder With A Long Name\\Another Long Folder\\viewer.exe";
  WriteDword(programs, program, 0);
  FakeService service;
  service.Install();
  CCfgPropertySheet sheet(AFX_IDS_APP_TITLE);
  std::map<int, LRESULT> styles;
  std::wstring infoTip;
  int rows = 0;
  RunModalWithSteps([&] { return sheet.DoModal(); },
                    {[&](HWND window) {
                       ::SendMessageW(window, PSM_SETCURSEL, 1, 0);
                       ::SendMessageW(window, PSM_SETCURSEL, 2, 0);
                     },
                     [&](HWND) {
                       for (int index : {1, 2}) {
                         const HWND page = sheet.GetPage(index)->m_hWnd;
                         for (int id : {IDC_WNDCLASS_LIST, IDC_PROGRAM_LIST}) {
                           if (const HWND list = ::GetDlgItem(page, id); list != nullptr) {
                             styles[id] = ::SendMessageW(list, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0);
                           }
                         }
                       }
                       HWND page = nullptr;
                       for (int index : {1, 2}) {
                         const HWND candidate = sheet.GetPage(index)->m_hWnd;
                         if (::GetDlgItem(candidate, IDC_PROGRAM_LIST) != nullptr) page = candidate;
                       }
                       const HWND list = ::GetDlgItem(page, IDC_PROGRAM_LIST);
                       rows = static_cast<int>(ListRows(list).size());
                       wchar_t text[512] = L"viewer.exe";
                       NMLVGETINFOTIPW tip{};
                       tip.hdr.hwndFrom = list;
                       tip.hdr.idFrom = IDC_PROGRAM_LIST;
                       tip.hdr.code = LVN_GETINFOTIPW;
                       tip.pszText = text;
                       tip.cchTextMax = static_cast<int>(std::size(text));
                       tip.iItem = 0;
                       ::SendMessageW(page, WM_NOTIFY, IDC_PROGRAM_LIST, reinterpret_cast<LPARAM>(&tip));
                       infoTip = text;
                     }});
  DeleteSettingsKey();

  for (int id : {IDC_WNDCLASS_LIST, IDC_PROGRAM_LIST}) {
    ASSERT_EQ(styles.count(id), 1u) << "list " << id;
    EXPECT_EQ(styles[id] & LVS_EX_LABELTIP, LVS_EX_LABELTIP) << "list " << id;
    EXPECT_EQ(styles[id] & LVS_EX_INFOTIP, LVS_EX_INFOTIP) << "list " << id;
  }
  ASSERT_EQ(rows, 1);
  EXPECT_EQ(infoTip, L"viewer.exe\nC:\\Program Files\\A Folder With A Long Name\\Another Long Folder");
}

}  // namespace
