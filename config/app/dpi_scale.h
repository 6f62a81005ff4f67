// The scale a window is drawn at, and sizes at that scale, for what the program draws or creates
// itself (fonts, icons): the system scales the dialogs and their controls, not those.
#pragma once

#include <windows.h>

// The scale every size of the program's resources is given for (100 %).
inline constexpr UINT kBaseDpi = 96;

// The DPI of the window's monitor under per-monitor awareness (Windows 10 1607 and later), the
// system's before.
UINT WindowDpi(HWND window);

inline int ScaleToDpi(int sizeAtBase, UINT dpi) {
  return ::MulDiv(sizeAtBase, static_cast<int>(dpi), static_cast<int>(kBaseDpi));
}

// The new scale that WM_DPICHANGED carries (both halves hold it).
inline UINT DpiOfDpiChanged(WPARAM wParam) { return LOWORD(wParam); }

// An icon of the program's resources at `sizeAtBase` pixels scaled to `dpi`; the caller owns it.
HICON LoadIconAtDpi(UINT iconId, int sizeAtBase, UINT dpi);
