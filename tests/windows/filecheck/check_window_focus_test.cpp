// Where typing goes after the check window loses and regains activation: to the control the user
// left, as in a dialog, and never to the window itself, which takes no keys.
#include <windows.h>

#include <gtest/gtest.h>

#include <thread>

#include "check_message.h"
#include "control_ids.h"
#include "package_fixture.h"
#include "window_driver.h"

namespace pkrverchk {
namespace {

using test::TempFolder;
using test::WindowDriver;

constexpr wchar_t kOtherClass[] = L"PKRverChk.FocusTest.Other";

// Another top-level window to switch to, as Alt+Tab or a click elsewhere would.
class OtherWindow {
 public:
  OtherWindow() {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = &::DefWindowProcW;
    windowClass.hInstance = ::GetModuleHandleW(nullptr);
    windowClass.lpszClassName = kOtherClass;
    ::RegisterClassW(&windowClass);
    window_ = ::CreateWindowExW(0, kOtherClass, L"other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100, nullptr,
                                nullptr, windowClass.hInstance, nullptr);
  }
  ~OtherWindow() { ::DestroyWindow(window_); }
  OtherWindow(const OtherWindow&) = delete;
  OtherWindow& operator=(const OtherWindow&) = delete;
  HWND get() const { return window_; }

 private:
  HWND window_;
};

class CheckWindowFocusTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(driver.Handle()); }

  void SwitchAwayAndBack() {
    ::SetForegroundWindow(other.get());
    ::SetActiveWindow(other.get());
    driver.Pump();
    ASSERT_EQ(other.get(), ::GetActiveWindow());
    ::SetForegroundWindow(driver.Handle());
    ::SetActiveWindow(driver.Handle());
    driver.Pump();
    ASSERT_EQ(driver.Handle(), ::GetActiveWindow());
  }

  TempFolder folder;
  // Made first, so that the check window appears over it as a program's window does at start.
  OtherWindow other;
  WindowDriver driver;
};

TEST_F(CheckWindowFocusTest, FocusIsInThePathBoxWhenTheWindowFirstAppears) {
  EXPECT_EQ(driver.Control(ids::kFileName), ::GetFocus());
}

TEST_F(CheckWindowFocusTest, SwitchingToAnotherWindowAndBackReturnsTheFocusWhereTheUserLeftIt) {
  for (int id : {ids::kFileName, ids::kBrowse}) {
    SCOPED_TRACE(id);
    ::SetFocus(driver.Control(id));
    SwitchAwayAndBack();
    EXPECT_EQ(driver.Control(id), ::GetFocus());
  }
  // And typing then goes into the box.
  ::SetFocus(driver.Control(ids::kFileName));
  SwitchAwayAndBack();
  ::SetWindowTextW(driver.Control(ids::kFileName), L"");
  ::PostMessageW(::GetFocus(), WM_CHAR, L'a', 1);
  driver.Pump();
  EXPECT_EQ(L"a", driver.Text(ids::kFileName));
}

TEST_F(CheckWindowFocusTest, FocusIsBackInThePathBoxAfterTheRealMessageBoxIsClosed) {
  SetMessageBoxFunction(nullptr);
  const std::wstring missing = (folder.path() / L"missing.pkd").wstring();
  driver.Type(missing);
  std::thread answerer([] {
    for (int attempt = 0; attempt < 400; ++attempt) {
      if (const HWND box = ::FindWindowW(L"#32770", kMessageTitle)) {
        ::PostMessageW(box, WM_COMMAND, IDOK, 0);
        return;
      }
      ::Sleep(25);
    }
  });
  driver.PressEnter();
  answerer.join();
  driver.Pump();
  EXPECT_EQ(driver.Handle(), ::GetActiveWindow());
  EXPECT_EQ(driver.Control(ids::kFileName), ::GetFocus());
}

}  // namespace
}  // namespace pkrverchk
