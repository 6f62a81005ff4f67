// Keeps a library loaded, as a hooked program keeps the hook library it was given, so the package
// test can update over a file that the system still has mapped.
//   library_holder LIBRARY READY_FILE RELEASE_FILE
// Loads LIBRARY (one of the other bitness is mapped as an image, as the system maps it into the
// programs of its bitness), then creates READY_FILE, then holds the library until RELEASE_FILE exists (or at
// most kMaxHold, so a failed test never leaves it running). Exit 0 after a release, 1 when the
// library did not load, 2 when the ready file could not be written, 3 when the hold ran out.
#include <windows.h>

#include "unique_handle.h"

namespace {

using vorlix::win::UniqueFile;
using vorlix::win::UniqueModule;

constexpr DWORD kPollMs = 100;
constexpr DWORD kMaxHoldMs = 5 * 60 * 1000;

bool Exists(const wchar_t* path) { return GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES; }

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 4) return 10;
  // Loaded as an image, like the system loads a hook library, so the file is mapped the same way.
  UniqueModule library(LoadLibraryExW(argv[1], nullptr, LOAD_WITH_ALTERED_SEARCH_PATH));
  if (!library && GetLastError() == ERROR_BAD_EXE_FORMAT) {
    library.reset(LoadLibraryExW(argv[1], nullptr, LOAD_LIBRARY_AS_IMAGE_RESOURCE));
  }
  if (!library) return 1;
  if (!UniqueFile(CreateFileW(argv[2], GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                              nullptr)))
    return 2;
  for (DWORD held = 0; held < kMaxHoldMs; held += kPollMs) {
    if (Exists(argv[3])) return 0;
    Sleep(kPollMs);
  }
  return 3;
}
