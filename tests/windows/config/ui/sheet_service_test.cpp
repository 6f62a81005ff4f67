// The sheet against the real wheel service: Apply and OK restart vorlix_run.exe exactly when they
// should. Each test drives a service in an installation folder of its own.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include "cfg_property_sheet.h"
#include "resource.h"
#include "service_controller.h"
#include "ui_test_support.h"
#include "kernel_objects.h"
#include "unique_handle.h"
#include "../private_installation.h"

namespace {

class SheetServiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_installation.complete());
    GetServiceController().Start();
    m_firstService = m_installation.WaitForService();
    ASSERT_NE(m_firstService, 0u) << "the service did not come up";
  }
  PrivateInstallation m_installation{L"SheetService"};
  DWORD m_firstService = 0;
};

TEST_F(SheetServiceTest, ApplyRestartsTheRunningService) {
  CCfgPropertySheet sheet(AFX_IDS_APP_TITLE);
  RunModalWithSteps([&] { return sheet.DoModal(); }, {[&](HWND window) {
                      ::SendMessageW(window, WM_COMMAND, MAKEWPARAM(ID_APPLY_NOW, BN_CLICKED),
                                     reinterpret_cast<LPARAM>(::GetDlgItem(window, ID_APPLY_NOW)));
                    }});
  const DWORD restarted = m_installation.WaitForService();
  EXPECT_NE(restarted, 0u);
  EXPECT_NE(restarted, m_firstService) << "a new service process reads the saved settings";
}

TEST_F(SheetServiceTest, OkWithPendingChangesRestartsAndOkWithNothingPendingDoesNot) {
  {
    CCfgPropertySheet sheet(AFX_IDS_APP_TITLE);
    RunModalWithSteps([&] { return sheet.DoModal(); }, {[&](HWND window) {
                        ::SendMessageW(window, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                                       reinterpret_cast<LPARAM>(::GetDlgItem(window, IDOK)));
                      }});
  }
  EXPECT_EQ(m_installation.WaitForService(), m_firstService) << "nothing was pending: the service is left alone";

  CCfgPropertySheet sheet(AFX_IDS_APP_TITLE);
  RunModalWithSteps([&] { return sheet.DoModal(); }, {[&](HWND window) {
                      sheet.GetPage(0)->SetModified(TRUE);
                      ::SendMessageW(window, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                                     reinterpret_cast<LPARAM>(::GetDlgItem(window, IDOK)));
                    }});
  const DWORD restarted = m_installation.WaitForService();
  EXPECT_NE(restarted, 0u);
  EXPECT_NE(restarted, m_firstService);
}

TEST_F(SheetServiceTest, StopLosesClicksOnTheSheetButKeepsItPainted) {
  const vorlix::win::UniqueProcess service(::OpenProcess(SYNCHRONIZE, FALSE, m_firstService));
  ASSERT_TRUE(service);
  CCfgPropertySheet sheet(AFX_IDS_APP_TITLE);
  HWND sheetWindow = nullptr;
  bool serviceEnded = false;
  bool paintedDuringStop = false;
  bool openAfterStop = false;

  RunModalWithSteps([&] { return sheet.DoModal(); },
                    {[&](HWND window) {
                       sheetWindow = window;
                       ::UpdateWindow(window);
                       // A click on Cancel, Escape and the command they make: each would close
                       // the sheet if it got through.
                       const HWND cancel = ::GetDlgItem(window, IDCANCEL);
                       ::PostMessageW(cancel, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
                       ::PostMessageW(cancel, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
                       ::PostMessageW(window, WM_KEYDOWN, VK_ESCAPE, 0x00010001);
                       ::PostMessageW(window, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                                      reinterpret_cast<LPARAM>(cancel));
                       ::InvalidateRect(window, nullptr, TRUE);

                       GetServiceController().Stop();

                       serviceEnded = ::WaitForSingleObject(service.get(), 0) == WAIT_OBJECT_0;
                       RECT dirty{};
                       paintedDuringStop = !::GetUpdateRect(window, &dirty, FALSE);
                     },
                     [&](HWND) { openAfterStop = ::IsWindow(sheetWindow) && ::IsWindowVisible(sheetWindow); }});

  EXPECT_TRUE(serviceEnded);
  EXPECT_TRUE(paintedDuringStop) << "the sheet was not repainted while Stop waited";
  EXPECT_TRUE(openAfterStop) << "input that reached the sheet during Stop closed it";
  EXPECT_EQ(m_installation.Service(), 0u);
}

}  // namespace
