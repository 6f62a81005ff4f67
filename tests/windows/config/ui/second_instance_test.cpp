// The real program started twice: the second start brings the first forward and ends without a
// window of its own. A start that finds the guard's lock held by someone else says so and ends.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "../../hook/child_process.h"
#include "instance_guard.h"
#include "kernel_objects.h"
#include "module_file_name.h"
#include "resource.h"
#include "string_resource.h"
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

// The text of a message box: its static control that holds the message.
std::wstring BoxText(HWND box) {
  std::wstring longest;
  ::EnumChildWindows(
      box,
      [](HWND child, LPARAM param) -> BOOL {
        auto& found = *reinterpret_cast<std::wstring*>(param);
        const std::wstring text = WindowText(child);
        if (text.size() > found.size()) found = text;
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&longest));
  return longest;
}

// The message box the program shows, within `rounds` polls of 50 ms; the sheet it must not show
// is noted on the way.
HWND WaitForMessageBox(DWORD pid, int rounds, bool& sheetShown) {
  for (int i = 0; i < rounds; ++i) {
    for (HWND window : VisibleWindowsOf(pid)) {
      if (WindowText(window) != L"Vorlix Configuration") continue;
      if (!BoxText(window).empty() && ::GetDlgItem(window, IDOK) != nullptr &&
          ::GetDlgItem(window, IDCANCEL) == nullptr) {
        return window;
      }
      sheetShown = true;
    }
    std::this_thread::sleep_for(50ms);
  }
  return nullptr;
}

TEST(SecondInstanceTest, LockHeldByAnotherProgramIsReportedAndTheStartEnds) {
  // Another program holds the guard's mutex and never lets go (this test's thread: the started
  // program is another process all the same).
  const std::wstring mutexName = L"si_mtx_" + LoadText(IDS_SINGLE_INSTANCE_ID);
  const vorlix::win::UniqueMutex held = vorlix::win::UniqueMutex::Create(mutexName.c_str());
  ASSERT_TRUE(held.Wait(0));
  struct LetGo {
    const vorlix::win::UniqueMutex& mutex;
    ~LetGo() { mutex.Release(); }
  } letGo{held};

  vorlix::testing::ChildProcess start = vorlix::testing::StartChild(ProgramBesideTest(), L"");
  ASSERT_TRUE(start.process);
  // The program's own wait, and as long again for a slow start under Wine.
  const int rounds = static_cast<int>(4 * CInstanceGuard::kLockWaitMs / 50);
  bool sheetShown = false;
  const HWND box = WaitForMessageBox(start.id, rounds, sheetShown);
  ASSERT_NE(box, nullptr) << "no message within the bound: the start still waits for the lock";
  EXPECT_EQ(BoxText(box), LoadText(IDS_SINGLE_INSTANCE_ERROR) +
                              FormatResourceString(IDS_ERR_GUARD_LOCK_HELD,
                                                   {std::to_wstring(CInstanceGuard::kLockWaitMs / 1000)}));

  ::PostMessageW(box, WM_COMMAND, IDOK, 0);
  EXPECT_EQ(::WaitForSingleObject(start.process.get(), 10000), WAIT_OBJECT_0) << "the program did not end";
  EXPECT_FALSE(sheetShown) << "the sheet is never shown";
}

}  // namespace
