// A program that copies its argument into a buffer on the stack, built without the stack protector.
#include <windows.h>

#include <cwchar>

int wmain(int argc, wchar_t** argv) {
  wchar_t name[MAX_PATH] = {};
  if (argc > 1) std::wcsncpy(name, argv[1], MAX_PATH - 1);
  return static_cast<int>(::GetFileAttributesW(name) & 1);
}
