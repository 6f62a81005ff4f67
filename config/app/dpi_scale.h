// Sizes at the scale a window is shown at (window_dpi.h), for what the program draws or creates
// itself (fonts, icons): the system scales the dialogs and their controls, not those.
#pragma once

#include <windows.h>

#include "window_dpi.h"

inline int ScaleToDpi(int sizeAtBase, UINT dpi) {
  return ::MulDiv(sizeAtBase, static_cast<int>(dpi), static_cast<int>(vorlix::win::kBaseDpi));
}

// An icon of the program's resources at `sizeAtBase` pixels scaled to `dpi`; the caller owns it.
HICON LoadIconAtDpi(UINT iconId, int sizeAtBase, UINT dpi);
