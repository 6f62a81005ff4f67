// The Help button opens the help file at 0x20000 + the current page's dialog id.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include "cfg_app.h"
#include "cfg_property_sheet.h"
#include "html_help.h"
#include "resource.h"
#include "ui_test_support.h"

namespace {

constexpr UINT kHelpContextCommand = 0x000F;  // HH_HELP_CONTEXT

struct HelpCall {
  std::wstring file;
  UINT command;
  DWORD_PTR data;
};

TEST(SheetHelpTest, HelpButtonOpensTheTopicOfTheCurrentPage) {
  std::vector<HelpCall> calls;
  SetHtmlHelpForTesting([&](HWND, LPCWSTR file, UINT command, DWORD_PTR data) -> HWND {
    calls.push_back({file, command, data});
    return nullptr;
  });
  CCfgPropertySheet sheet(AFX_IDS_APP_TITLE);
  std::vector<ModalStep> steps;
  for (int page = 0; page < 3; ++page) {
    steps.push_back([page](HWND window) {
      ::SendMessageW(window, PSM_SETCURSEL, static_cast<WPARAM>(page), 0);
      ::SendMessageW(window, PSM_PRESSBUTTON, PSBTN_HELP, 0);
    });
  }
  RunModalWithSteps([&] { return sheet.DoModal(); }, steps);
  SetHtmlHelpForTesting(nullptr);

  ASSERT_EQ(calls.size(), 3u);
  const DWORD_PTR expected[] = {0x2006B, 0x20009, 0x20083};
  for (std::size_t i = 0; i < calls.size(); ++i) {
    EXPECT_EQ(calls[i].file, TestApp().m_strHelpFilePath);
    EXPECT_EQ(calls[i].command, kHelpContextCommand);
    EXPECT_EQ(calls[i].data, expected[i]) << "page " << i;
  }
}

}  // namespace
