// The scale a window is shown at, for what a program sizes itself (fonts, icons, the layout of
// windows it makes without a dialog template).
#pragma once

#include <windows.h>

#include "system_function.h"
#include "window_dc.h"

namespace vorlix::win {

// The scale that sizes at 100 % are given for.
inline constexpr UINT kBaseDpi = USER_DEFAULT_SCREEN_DPI;

// The DPI of the window's monitor where the system keeps one per window (Windows 10 1607 and
// later, for a program aware of each monitor's scale); the screen's before that, and for no window.
inline UINT WindowDpi(HWND window) {
  using GetDpiForWindowFunction = UINT(WINAPI*)(HWND);
  // Looked up once, at first use: Windows 7 and 8 lack it.
  static const auto getDpiForWindow = SystemFunction<GetDpiForWindowFunction>(L"user32.dll", "GetDpiForWindow");
  if (getDpiForWindow != nullptr && window != nullptr) {
    if (const UINT dpi = getDpiForWindow(window); dpi != 0) return dpi;
  }
  const WindowDC screen(nullptr);
  const int dpi = screen ? ::GetDeviceCaps(screen.get(), LOGPIXELSY) : 0;
  return dpi > 0 ? static_cast<UINT>(dpi) : kBaseDpi;
}

}  // namespace vorlix::win
