// A program that only waits, for the isolation checks (scripts/test-isolation): copied under
// another program's name (vorlix_run.exe, say) and left running in the prefix, it stands for
// whatever another test or the user left there. It ends when killed, or after ten minutes.
#include <windows.h>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  constexpr DWORD kLongestWaitMs = 10 * 60 * 1000;
  ::Sleep(kLongestWaitMs);
  return 0;
}
