// Turns the wheel by SendInput, with deltas that xdotool's buttons cannot give (they always turn a
// whole notch): what a high-resolution wheel or a touchpad sends.
//   wheel_send v|h DELTA COUNT    COUNT turns of DELTA, vertical (MOUSEEVENTF_WHEEL) or
//                                 horizontal (MOUSEEVENTF_HWHEEL), at the cursor; exit 0 when every
//                                 turn was taken
#include <windows.h>

#include <cstdio>
#include <cwchar>

namespace {

constexpr DWORD kPauseMs = 40;  // between turns, as a finger on a touchpad would leave them

int Usage() {
  std::printf("usage: wheel_send v|h DELTA COUNT\n");
  std::fflush(stdout);
  return 2;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 4 || (std::wcscmp(argv[1], L"v") != 0 && std::wcscmp(argv[1], L"h") != 0)) return Usage();
  const bool horizontal = argv[1][0] == L'h';
  const long delta = std::wcstol(argv[2], nullptr, 10);
  const long count = std::wcstol(argv[3], nullptr, 10);
  if (delta < -32768 || delta > 32767 || count < 1 || count > 10000) return Usage();

  INPUT turn{};
  turn.type = INPUT_MOUSE;
  turn.mi.dwFlags = horizontal ? MOUSEEVENTF_HWHEEL : MOUSEEVENTF_WHEEL;
  turn.mi.mouseData = static_cast<DWORD>(delta);
  for (long i = 0; i < count; ++i) {
    if (SendInput(1, &turn, sizeof turn) != 1) {
      std::printf("wheel_send: SendInput failed (error %lu)\n", GetLastError());
      std::fflush(stdout);
      return 1;
    }
    Sleep(kPauseMs);
  }
  return 0;
}
