// CEdit: a single-line edit control.
#pragma once

#include "wnd.h"

class CEdit : public CWnd {
 public:
  void SetSel(int start, int end) const { SendMessage(EM_SETSEL, static_cast<WPARAM>(start), end); }
  void LimitText(int maxChars) const { SendMessage(EM_LIMITTEXT, static_cast<WPARAM>(maxChars)); }
};
