// CStatic: a static control (label, icon, status line).
#pragma once

#include "wnd.h"

class CStatic : public CWnd {
 public:
  HICON SetIcon(HICON icon) const {
    return reinterpret_cast<HICON>(SendMessage(STM_SETICON, reinterpret_cast<WPARAM>(icon)));
  }
  HICON GetIcon() const { return reinterpret_cast<HICON>(SendMessage(STM_GETICON)); }
};
