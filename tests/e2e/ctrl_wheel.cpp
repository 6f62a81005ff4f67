// Holds Ctrl with the keyboard in a window of its own and turns the wheel at the cursor: the program
// under the cursor takes the turn without ever having taken the Ctrl key's messages.
//   ctrl_wheel DELTA COUNT    COUNT turns of DELTA by SendInput while Ctrl is down; exit 0 when this
//                             program had the keyboard, saw Ctrl go down and up, and every turn was
//                             taken
#include <windows.h>

#include <cstdio>
#include <cwchar>

namespace {

constexpr DWORD kWaitMs = 10000;  // bounded waits for this window's own keyboard messages
constexpr DWORD kPauseMs = 60;    // between turns, as xdotool leaves them
constexpr int kLeft = 1150, kTop = 950, kWidth = 100, kHeight = 50;  // clear of the fixture's windows

bool controlDown = false;
bool controlUp = false;

LRESULT CALLBACK HolderProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept {
  if (message == WM_KEYDOWN && wParam == VK_CONTROL) controlDown = true;
  if (message == WM_KEYUP && wParam == VK_CONTROL) controlUp = true;
  return DefWindowProcW(window, message, wParam, lParam);
}

void SendKey(bool down) {
  INPUT input{};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = VK_CONTROL;
  input.ki.dwFlags = down ? 0 : KEYEVENTF_KEYUP;
  SendInput(1, &input, sizeof input);
}

// Pumps this thread's messages until seen is set or the wait ends.
bool PumpUntil(const bool& seen) {
  const DWORD start = GetTickCount();
  MSG msg;
  while (!seen && GetTickCount() - start < kWaitMs) {
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    if (!seen) MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
  }
  return seen;
}

int Fail(const char* what) {
  std::printf("ctrl_wheel: %s\n", what);
  std::fflush(stdout);
  return 1;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 3) return Fail("usage: ctrl_wheel DELTA COUNT");
  const long delta = std::wcstol(argv[1], nullptr, 10);
  const long count = std::wcstol(argv[2], nullptr, 10);
  if (delta < -32768 || delta > 32767 || count < 1 || count > 100) return Fail("usage: ctrl_wheel DELTA COUNT");

  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = HolderProc;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.lpszClassName = L"VorlixCtrlHolder";
  if (RegisterClassW(&windowClass) == 0) return Fail("RegisterClassW failed");
  HWND window = CreateWindowExW(0, windowClass.lpszClassName, L"ctrl holder", WS_POPUP | WS_VISIBLE, kLeft, kTop,
                                kWidth, kHeight, nullptr, nullptr, windowClass.hInstance, nullptr);
  if (window == nullptr) return Fail("CreateWindowExW failed");
  SetForegroundWindow(window);
  SetFocus(window);

  int result = 0;
  SendKey(true);
  if (!PumpUntil(controlDown)) {
    result = Fail("this window never took Ctrl: it does not have the keyboard");
  } else {
    INPUT turn{};
    turn.type = INPUT_MOUSE;
    turn.mi.dwFlags = MOUSEEVENTF_WHEEL;
    turn.mi.mouseData = static_cast<DWORD>(delta);
    for (long i = 0; i < count; ++i) {
      if (SendInput(1, &turn, sizeof turn) != 1) result = Fail("SendInput failed");
      Sleep(kPauseMs);
    }
  }
  // Ctrl goes up whatever happened before.
  SendKey(false);
  if (!PumpUntil(controlUp) && result == 0) result = Fail("Ctrl up never arrived");
  DestroyWindow(window);
  return result;
}
