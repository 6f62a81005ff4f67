// The window's DPI on every Windows from Vista on: the per-window functions where the system has
// them (Windows 10 1607 and later), the screen's DPI before that.
#pragma once

#include <windows.h>

namespace pkrverchk {

UINT DpiOfWindow(HWND window);
// The outer size of a window whose client area is `client` at this DPI.
SIZE WindowSizeForClient(SIZE client, DWORD style, DWORD extendedStyle, UINT dpi);

}  // namespace pkrverchk
