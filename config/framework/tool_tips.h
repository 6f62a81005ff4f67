// CToolTips: one tooltip control for the controls of a page or dialog, created when the window is
// and owned by it (by its top-level window for a page: a popup's owner is always top-level), so
// the system destroys it with that window. An object that goes first destroys it itself.
#pragma once

#include <windows.h>

#include "unique_handle.h"

class CToolTips {
 public:
  CToolTips() = default;
  CToolTips(const CToolTips&) = delete;
  CToolTips& operator=(const CToolTips&) = delete;
  ~CToolTips();

  // Creates the control for `owner`; false when the system refuses it (the dialog works on
  // without tooltips).
  bool Create(HWND owner);
  // Shows string `textId` while the cursor rests on `control`.
  void Add(HWND control, UINT textId);

  HWND m_hWnd = nullptr;

 private:
  HWND m_hOwner = nullptr;
};
