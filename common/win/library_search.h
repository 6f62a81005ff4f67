// Where a program's libraries come from: System32 and, by full path, its own folder, never the
// current directory, the PATH or whatever lies beside the program under a system library's name.
#pragma once

#include <windows.h>

#include <string>

#include "system_function.h"

namespace vorlix::win {

// Limits the search for a library named without a path to System32, for this process and every
// library in it; libraries of our own are loaded by full path. Called first thing in each program,
// before anything is loaded. SetDefaultDllDirectories is looked up rather than imported: a
// Windows 7 without its loader update lacks it and would refuse to start the program. There the
// current directory at least leaves the search. False when neither could be done.
inline bool RestrictLibrarySearchToSystem() {
  using SetDefaultDllDirectoriesFunction = BOOL(WINAPI*)(DWORD);
  const auto setDefaultDllDirectories =
      SystemFunction<SetDefaultDllDirectoriesFunction>(L"kernel32.dll", "SetDefaultDllDirectories");
  if (setDefaultDllDirectories && setDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32)) return true;
  return ::SetDllDirectoryW(L"") != FALSE;
}

// Full path of a file in System32; the bare name when the system cannot say where that is, which
// the restricted search above still takes from System32 only.
inline std::wstring SystemLibraryPath(const wchar_t* fileName) {
  std::wstring folder(MAX_PATH, L'\0');
  UINT length = ::GetSystemDirectoryW(folder.data(), static_cast<UINT>(folder.size()));
  if (length >= folder.size()) {
    folder.resize(length);
    length = ::GetSystemDirectoryW(folder.data(), static_cast<UINT>(folder.size()));
  }
  if (length == 0 || length >= folder.size()) return fileName;
  folder.resize(length);
  return folder + L"\\" + fileName;
}

}  // namespace vorlix::win
