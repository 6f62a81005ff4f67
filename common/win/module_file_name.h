// Full path of a loaded module, however long. GetModuleFileNameW truncates a path that does not
// fit without saying so other than by filling the whole buffer, so the buffer grows until it fits.
#pragma once

#include <windows.h>

#include <string>

namespace vorlix::win {

// module null: the calling program's own executable. Empty when the system cannot tell.
inline std::wstring ModuleFileName(HMODULE module = nullptr) {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = ::GetModuleFileNameW(module, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return {};
    if (length < path.size()) {
      path.resize(length);
      return path;
    }
    path.resize(path.size() * 2);
  }
}

}  // namespace vorlix::win
