/* The stack protector's run time for the arm64 toolchain, which has no libssp: the guard value
 * that every protected function checks on return, and the routine it calls when the value was
 * overwritten. Linked statically into each program, as libssp is for the MinGW presets.
 * Built without the protector itself: the guard changes while guard_setup runs. */
#include <windows.h>

void *__stack_chk_guard = (void *)(UINT_PTR)0x2f8a6c4e91d3b705ull;

/* Set before main: the start-up code that is on the stack meanwhile is not protected. The value
 * need not be secret from the process itself, only unknown to whoever feeds it its input. */
__attribute__((constructor)) static void guard_setup(void) {
  LARGE_INTEGER counter;
  QueryPerformanceCounter(&counter);
  UINT_PTR value = (UINT_PTR)counter.QuadPart;
  value ^= (UINT_PTR)GetCurrentProcessId() << 32 ^ (UINT_PTR)GetCurrentThreadId() << 16;
  value ^= (UINT_PTR)&counter ^ (UINT_PTR)GetTickCount64() << 40;
  /* A zero low byte stops a string copy from writing the whole guard back. */
  __stack_chk_guard = (void *)(value & ~(UINT_PTR)0xff);
}

/* The frame that called us is corrupt: nothing on it may run. The message is what a reader of
 * the program (and the build's check) recognises the protector by. */
__attribute__((noreturn)) void __stack_chk_fail(void) {
  static const char message[] = "*** stack smashing detected ***: terminated\n";
  DWORD written;
  WriteFile(GetStdHandle(STD_ERROR_HANDLE), message, sizeof message - 1, &written, NULL);
  TerminateProcess(GetCurrentProcess(), 0xC0000409u /* STATUS_STACK_BUFFER_OVERRUN */);
  for (;;) {
  }
}
