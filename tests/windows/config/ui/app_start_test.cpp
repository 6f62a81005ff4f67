// Start-up: the operating-system check, the help paths and the one run of the sheet.
#include <gtest/gtest.h>

#include "cfg_app.h"
#include "module_file_name.h"
#include "resource.h"
#include "supported_windows.h"
#include "ui_test_support.h"

namespace {

struct VersionCase {
  const char* name;
  DWORD platform;
  DWORD major;
  DWORD minor;
  bool supported;
};

std::ostream& operator<<(std::ostream& out, const VersionCase& c) { return out << c.name; }

class SupportedWindowsTest : public ::testing::TestWithParam<VersionCase> {};

TEST_P(SupportedWindowsTest, AcceptsNt5AndLaterOnly) {
  const VersionCase& c = GetParam();
  SetVersionQueryForTesting([&](OSVERSIONINFOW* version) {
    EXPECT_EQ(version->dwOSVersionInfoSize, 276u);
    version->dwPlatformId = c.platform;
    version->dwMajorVersion = c.major;
    version->dwMinorVersion = c.minor;
    return TRUE;
  });
  EXPECT_EQ(IsSupportedWindows(), c.supported);
  SetVersionQueryForTesting(nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Versions, SupportedWindowsTest,
    ::testing::Values(VersionCase{"nt4", VER_PLATFORM_WIN32_NT, 4, 0, false},
                      VersionCase{"windows2000", VER_PLATFORM_WIN32_NT, 5, 0, true},
                      VersionCase{"xp", VER_PLATFORM_WIN32_NT, 5, 1, true},
                      VersionCase{"vista", VER_PLATFORM_WIN32_NT, 6, 0, true},
                      VersionCase{"windows10", VER_PLATFORM_WIN32_NT, 10, 0, true},
                      VersionCase{"windows98", VER_PLATFORM_WIN32_WINDOWS, 5, 10, false},
                      VersionCase{"win32s", VER_PLATFORM_WIN32s, 6, 0, false}),
    [](const ::testing::TestParamInfo<VersionCase>& info) { return std::string(info.param.name); });

TEST(SupportedWindowsTest, AFailingQueryIsNotSupported) {
  SetVersionQueryForTesting([](OSVERSIONINFOW*) { return FALSE; });
  EXPECT_FALSE(IsSupportedWindows());
  SetVersionQueryForTesting(nullptr);
}

TEST(SupportedWindowsTest, TheSystemWeRunOnIsSupported) { EXPECT_TRUE(IsSupportedWindows()); }

TEST(AppStartTest, UnsupportedSystemShowsMessage133AndCreatesNoWindow) {
  SetVersionQueryForTesting([](OSVERSIONINFOW* version) {
    version->dwPlatformId = VER_PLATFORM_WIN32_WINDOWS;
    version->dwMajorVersion = 4;
    return TRUE;
  });
  BoxRecorder boxes;
  std::vector<HWND> windowsDuringBox;
  boxes.next = [&] {
    windowsDuringBox = VisibleWindowsOf(::GetCurrentProcessId());
    return IDOK;
  };
  const BOOL result = TestApp().InitInstance();
  SetVersionQueryForTesting(nullptr);

  EXPECT_FALSE(result);
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].text, LoadText(IDS_UNSUPPORTED_WINDOWS));
  EXPECT_EQ(boxes.boxes[0].caption, L"Vorlix Configuration");
  EXPECT_EQ(boxes.boxes[0].type, static_cast<UINT>(MB_OK));
  EXPECT_TRUE(windowsDuringBox.empty());
  EXPECT_EQ(TestApp().m_pMainWnd, nullptr);
}

TEST(AppStartTest, RunsTheSheetAsMainWindowAndEndsWithFalse) {
  CWnd* mainWindowDuringRun = nullptr;
  std::wstring caption;
  BOOL result = TRUE;
  RunModalWithSteps(
      [&] {
        result = TestApp().InitInstance();
        return 0;
      },
      {[&](HWND window) {
        mainWindowDuringRun = TestApp().m_pMainWnd;
        caption = WindowText(window);
      }});
  EXPECT_FALSE(result);
  ASSERT_NE(mainWindowDuringRun, nullptr);
  EXPECT_EQ(caption, L"Vorlix Configuration");
  EXPECT_EQ(TestApp().m_pMainWnd, nullptr) << "the sheet is gone once InitInstance returns";
}

TEST(AppStartTest, HelpFileIsTheProgramPathWithChmAndPopupsComeFromItsPopupTxt) {
  std::wstring expected = vorlix::win::ModuleFileName();
  expected = expected.substr(0, expected.rfind(L'.')) + L".CHM";
  EXPECT_EQ(TestApp().m_strHelpFilePath, expected);
  RunModalWithSteps(
      [&] {
        TestApp().InitInstance();
        return 0;
      },
      {});
  EXPECT_EQ(TestApp().m_strPopupHelpPath, expected + L"::/popup.txt");
}

}  // namespace
