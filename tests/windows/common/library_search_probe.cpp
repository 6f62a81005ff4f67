// A library that exists only beside the test program (and in a scratch current directory): the
// loader finds it by bare name until the program limits its search to System32.
#include <windows.h>

BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID) { return TRUE; }
