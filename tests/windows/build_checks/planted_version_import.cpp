// A program that reads a file's version through the version library: a static import that the
// loader would look for beside the program before System32.
#include <windows.h>

int wmain(int argc, wchar_t** argv) {
  DWORD ignored = 0;
  return argc > 1 ? static_cast<int>(::GetFileVersionInfoSizeW(argv[1], &ignored)) : 0;
}
