// The outer size of the check window at the scale it is shown at (window_dpi.h): the window is
// sized by its client area, which holds the controls.
#pragma once

#include <windows.h>

namespace pkrverchk {

// The outer size of a window whose client area is `client` at this DPI.
SIZE WindowSizeForClient(SIZE client, DWORD style, DWORD extendedStyle, UINT dpi);

}  // namespace pkrverchk
