// The real program started twice: the second start brings the first forward and ends without a
// window of its own.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "../../hook/child_process.h"
#include "module_file_name.h"
#include "ui_test_support.h"
#include "unique_handle.h"

namespace {

using namespace std::chrono_literals;

std::wstring ProgramBesideTest() {
  const std::wstring program = vorlix::win::ModuleFileName();
  return program.substr(0, program.find_last_of(L'\\') + 1) + L"vorlix_cfg.exe";
}

HWND WaitForSheet(DWORD pid) {
  for (int i = 0; i < 200; ++i) {
    for (HWND window : VisibleWindowsOf(pid)) {
      if (WindowText(window) == L"Vorlix Configuration") return window;
    }
    std::this_thread::sleep_for(50ms);
  }
  return nullptr;
}

TEST(SecondInstanceTest, BringsTheFirstForwardAndEndsWithoutAWindow) {
  const std::wstring program = ProgramBesideTest();
  vorlix::testing::ChildProcess first = vorlix::testing::StartChild(program, L"");
  ASSERT_TRUE(first.process) << "cannot start " << std::string(program.begin(), program.end());
  const HWND sheet = WaitForSheet(first.id);
  ASSERT_NE(sheet, nullptr);
  ::ShowWindow(sheet, SW_MINIMIZE);
  ASSERT_TRUE(::IsIconic(sheet));

  vorlix::testing::ChildProcess second = vorlix::testing::StartChild(program, L"");
  ASSERT_TRUE(second.process);
  bool secondShowedAWindow = false;
  DWORD waited = WAIT_TIMEOUT;
  for (int i = 0; i < 400 && waited == WAIT_TIMEOUT; ++i) {
    if (!VisibleWindowsOf(second.id).empty()) secondShowedAWindow = true;
    waited = ::WaitForSingleObject(second.process.get(), 25);
  }
  ASSERT_EQ(waited, WAIT_OBJECT_0) << "the second instance did not end";
  DWORD exitCode = 1;
  ::GetExitCodeProcess(second.process.get(), &exitCode);
  EXPECT_EQ(exitCode, 0u);
  EXPECT_FALSE(secondShowedAWindow);
  EXPECT_FALSE(::IsIconic(sheet)) << "the first instance's sheet is restored";
  EXPECT_TRUE(::IsWindowVisible(sheet));

  // Nothing is pending in the first sheet, so it closes without asking.
  ::PostMessageW(sheet, WM_CLOSE, 0, 0);
  EXPECT_EQ(::WaitForSingleObject(first.process.get(), 10000), WAIT_OBJECT_0);
}

TEST(SecondInstanceTest, AfterTheFirstEndedTheNextStartIsAFirstInstanceAgain) {
  vorlix::testing::ChildProcess again = vorlix::testing::StartChild(ProgramBesideTest(), L"");
  ASSERT_TRUE(again.process);
  const HWND sheet = WaitForSheet(again.id);
  EXPECT_NE(sheet, nullptr);
  if (sheet != nullptr) ::PostMessageW(sheet, WM_CLOSE, 0, 0);
  EXPECT_EQ(::WaitForSingleObject(again.process.get(), 10000), WAIT_OBJECT_0);
}

}  // namespace
