// A window's whole text as a string: asks for its length first, so no fixed buffer cuts it short.
#pragma once

#include <windows.h>

#include <string>

namespace vorlix::win {

// Empty for a window without text or one that cannot be asked.
inline std::wstring WindowText(HWND window) {
  std::wstring text(static_cast<std::size_t>(::GetWindowTextLengthW(window)) + 1, L'\0');
  const int copied = ::GetWindowTextW(window, text.data(), static_cast<int>(text.size()));
  text.resize(copied > 0 ? static_cast<std::size_t>(copied) : 0);
  return text;
}

}  // namespace vorlix::win
