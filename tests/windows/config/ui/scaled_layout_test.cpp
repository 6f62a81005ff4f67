// The settings sheet with each page, the About box, and both Add/Edit dialogs (the class dialog
// also collapsed during a pick) as laid out at the screen's DPI: every text fits its control and
// nothing lies outside its window or over another control. The program runs once per scale,
// started with LogPixels set and the scale it stands for in VORLIX_LAYOUT_DPI.
#include <gtest/gtest.h>

#include <windows.h>
#include <prsht.h>

#include <optional>
#include <string>
#include <vector>

#include "about_dlg.h"
#include "add_program.h"
#include "add_wnd_class.h"
#include "cfg_property_sheet.h"
#include "layout_check.h"
#include "resource.h"
#include "ui_test_support.h"

namespace {

using vorlix::test::LayoutFaults;

std::vector<std::string> FaultsOf(HWND window, const char* name, const std::vector<int>& cutOff = {}) {
  std::vector<std::string> faults = LayoutFaults(window, cutOff);
  for (std::string& fault : faults) fault = std::string(name) + ": " + fault;
  return faults;
}

void Append(std::vector<std::string>& to, const std::vector<std::string>& faults) {
  to.insert(to.end(), faults.begin(), faults.end());
}

TEST(ScaledLayoutTest, RunsAtTheScaleItWasStartedFor) {
  const std::optional<UINT> scale = vorlix::test::StartedScale();
  if (!scale) GTEST_SKIP() << "started without a scale";
  EXPECT_EQ(*scale, vorlix::test::ScreenDpi());
}

TEST(ScaledLayoutTest, SheetWithEachPage) {
  FakeService service;
  service.Install();
  CCfgPropertySheet sheet(AFX_IDS_APP_TITLE);
  MainWindowDuring mainWindow(sheet);
  std::vector<std::string> faults;
  int pagesSeen = 0;
  std::vector<ModalStep> steps;
  constexpr int kPages = 3;
  for (int page = 0; page < kPages; ++page) {
    steps.push_back([page](HWND window) { ::SendMessageW(window, PSM_SETCURSEL, page, 0); });
    steps.push_back([&, page](HWND window) {
      const auto current = reinterpret_cast<HWND>(::SendMessageW(window, PSM_GETCURRENTPAGEHWND, 0, 0));
      pagesSeen += current != nullptr;
      Append(faults, FaultsOf(window, "sheet"));
      Append(faults, FaultsOf(current, "page"));
      // The Options page's lower controls are laid out (and so checked) at this scale too.
      if (page == 0) {
        for (int id : {IDC_SHOW_NOTIFICATION_ICON, IDC_START_AT_SIGN_IN, IDC_PAUSE_HOTKEY_LABEL, IDC_PAUSE_HOTKEY,
                       IDC_PAUSE_IN_FULL_SCREEN}) {
          if (!::IsWindowVisible(::GetDlgItem(current, id))) faults.push_back("options: control " + std::to_string(id) + " not shown");
        }
      }
    });
  }
  RunModalWithSteps([&] { return sheet.DoModal(); }, steps);
  EXPECT_EQ(kPages, pagesSeen);
  EXPECT_TRUE(faults.empty()) << vorlix::test::FaultLines(faults);
}

// A dialog's faults as it shows when it opens; `seen` tells that it did.
std::vector<std::string> FaultsOfModal(CDialog& dialog, const char* name, bool& seen) {
  std::vector<std::string> faults;
  RunModalWithSteps([&] { return dialog.DoModal(); }, {[&](HWND window) {
                      seen = true;
                      faults = FaultsOf(window, name);
                    }});
  return faults;
}

TEST(ScaledLayoutTest, AboutBoxAndAddProgramDialog) {
  CAboutDlg about;
  CAddProgram addProgram(IDS_TITLE_ADD, L"C:\\Program Files\\Example\\example.exe");
  const struct {
    CDialog& dialog;
    const char* name;
  } dialogs[] = {{about, "about"}, {addProgram, "add program"}};
  for (const auto& d : dialogs) {
    bool seen = false;
    const std::vector<std::string> faults = FaultsOfModal(d.dialog, d.name, seen);
    EXPECT_TRUE(seen) << d.name;
    EXPECT_TRUE(faults.empty()) << vorlix::test::FaultLines(faults);
  }
}

TEST(ScaledLayoutTest, AddWindowClassDialogOpenAndCollapsedForAPick) {
  CAddWndClass dialog(IDS_TITLE_ADD, L"Edit", 0x10000);
  std::vector<std::string> faults;
  bool collapsed = false;
  RunModalWithSteps(
      [&] { return dialog.DoModal(); },
      {[&](HWND) {
         const HWND window = dialog.m_hWnd;
         Append(faults, FaultsOf(window, "add class, open"));
         ::PostMessageW(::GetDlgItem(window, IDC_FINDER), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(4, 4));
       },
       [&](HWND) {
         const HWND window = dialog.m_hWnd;
         collapsed = dialog.m_finder.m_bActive && !::IsWindowVisible(::GetDlgItem(window, IDOK));
         // Cancel stays shown during a pick, below the collapsed dialog's edge.
         Append(faults, FaultsOf(window, "add class, collapsed", {IDCANCEL}));
         ::SendMessageW(window, WM_CANCELMODE, 0, 0);
       }});
  EXPECT_TRUE(collapsed);
  EXPECT_TRUE(faults.empty()) << vorlix::test::FaultLines(faults);
}

}  // namespace
