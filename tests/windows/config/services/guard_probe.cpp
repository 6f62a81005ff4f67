// A second configuration program for the guard tests: "guard_probe <id> first" holds the guard
// with a window until the event "cfgsvc_release_<id>" is set; "guard_probe <id> second" joins it,
// activates the previous instance and ends. Results go to standard output, one line each.
#include <windows.h>

#include <cstdio>
#include <string>

#include "exception.h"
#include "instance_guard.h"

namespace {

// The exit code carries the outcome to the parent process. instance_guard_test.cpp compares it
// with its own constant of 10, so the two must change together.
constexpr int kExitPrevious = 10;
constexpr int kExitNoPrevious = 20;
constexpr int kExitError = 3;
constexpr int kExitUsage = 2;

HWND CreateProbeWindow(bool visible) {
  return ::CreateWindowExW(0, L"STATIC", L"guard probe", WS_OVERLAPPEDWINDOW | (visible ? WS_VISIBLE : 0), 300, 60,
                           160, 90, nullptr, nullptr, ::GetModuleHandleW(nullptr), nullptr);
}

// Waits for the event while still dispatching messages, so that another process can restore and
// activate this thread's window meanwhile.
void WaitPumping(HANDLE event) {
  for (;;) {
    MSG msg;
    // The queue is emptied before each wait, because MsgWaitForMultipleObjects does not wake for
    // messages that were already there when an earlier call looked at the queue.
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      ::TranslateMessage(&msg);
      ::DispatchMessageW(&msg);
    }
    // New messages give WAIT_OBJECT_0 + 1 and lead to another round; only the event itself ends
    // the loop.
    if (::MsgWaitForMultipleObjects(1, &event, FALSE, INFINITE, QS_ALLINPUT) == WAIT_OBJECT_0) return;
  }
}

int HoldGuard(const std::wstring& id) {
  const HWND window = CreateProbeWindow(true);
  // Opens the event if the test has already created it under this name. It is manual-reset, so a
  // signal set before the wait begins is not lost.
  const HANDLE release = ::CreateEventW(nullptr, TRUE, FALSE, (L"cfgsvc_release_" + id).c_str());
  {
    // The inner block ends the guard's life before "released" is printed, so a reader of that line
    // knows the guard's destructor has run.
    CInstanceGuard guard(id.c_str(), window);
    std::printf("window=%lu\n", static_cast<unsigned long>(reinterpret_cast<ULONG_PTR>(window)));
    // Output to a pipe is buffered; without the flush the waiting test would not see the line.
    std::fflush(stdout);
    WaitPumping(release);
  }
  std::printf("released\n");
  std::fflush(stdout);
  ::CloseHandle(release);
  ::DestroyWindow(window);
  return 0;
}

int JoinGuard(const std::wstring& id) {
  const HWND window = CreateProbeWindow(false);
  CInstanceGuard guard(id.c_str(), window);
  const bool previous = guard.ActivatePrevious();
  // The window was created hidden, so visible=0 shows that joining did not bring up this
  // instance's own window.
  std::printf("previous=%d visible=%d\n", previous ? 1 : 0, ::IsWindowVisible(window) ? 1 : 0);
  std::fflush(stdout);
  ::DestroyWindow(window);
  return previous ? kExitPrevious : kExitNoPrevious;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 3) return kExitUsage;
  const std::wstring id = argv[1];
  const std::wstring mode = argv[2];
  try {
    if (mode == L"first") return HoldGuard(id);
    if (mode == L"second") return JoinGuard(id);
  } catch (const CException& e) {
    wchar_t text[512];
    e.GetErrorMessage(text, 512);
    std::printf("error=%ls\n", text);
    std::fflush(stdout);
    return kExitError;
  }
  return kExitUsage;
}
