#include "linked_folder.h"

#include <system_error>

#ifdef _WIN32
#include <windows.h>
#endif

namespace pkrverchk {

bool IsLinkedFolder(const std::filesystem::directory_entry& entry) {
  std::error_code ignored;
  if (entry.is_symlink(ignored)) return true;
#ifdef _WIN32
  const DWORD attributes = ::GetFileAttributesW(entry.path().c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
#else
  return false;
#endif
}

}  // namespace pkrverchk
