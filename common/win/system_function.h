// Functions of a library looked up by name at run time: the hook library's exports, which carry
// another compiler's decoration, and system functions that older versions of Windows lack, which a
// program cannot import without refusing to start there.
#pragma once

#include <windows.h>

namespace vorlix::win {

// The export `name` of a loaded library as the function type Function; null when it lacks it.
template <typename Function>
Function ExportedFunction(HMODULE library, const char* name) noexcept {
  if (library == nullptr) return nullptr;
  // Through the generic function pointer type: the exported address has no type of its own.
  return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(::GetProcAddress(library, name)));
}

// The same from a system library that this process has loaded already (kernel32.dll, user32.dll);
// null on a system without the function.
template <typename Function>
Function SystemFunction(const wchar_t* libraryName, const char* name) noexcept {
  return ExportedFunction<Function>(::GetModuleHandleW(libraryName), name);
}

}  // namespace vorlix::win
