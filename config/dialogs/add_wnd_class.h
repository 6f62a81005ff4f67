// The Add/Edit window class rule dialog: a class name and its three choices (wheelable, translate,
// focus). The page packs the choices into the rule's flag word after OK. Instead of typing it, the
// user can pick the class by dragging from the finder icon onto a window (the pick mode).
#pragma once

#include <cstdint>

#include "button.h"
#include "cstring.h"
#include "dialog.h"
#include "edit.h"
#include "static_ctrl.h"
#include "tool_tips.h"
#include "unique_handle.h"
#include "window_finder.h"

class CAddWndClass : public CDialog {
 public:
  CAddWndClass(UINT titleId, const CString& className, std::uint32_t flags, CWnd* parent = nullptr);

  bool OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
  // During a pick: Shift and Ctrl rename at once, Escape cancels, every other key and every mouse
  // press but the left button's release is swallowed.
  BOOL PreTranslateMessage(MSG* msg) override;

  UINT m_nIDTitle;
  CWindowFinder m_finder;
  CString m_strSavedName;
  RECT m_rcSaved;
  int m_nCollapsedHeight;
  CString m_strClassName;
  BOOL m_bTranslate;
  int m_nWheelMode;
  int m_nFocusMode;
  CEdit m_editClassName;
  CButton m_chkTranslate;
  CButton m_radAlways;
  CButton m_radNever;
  CButton m_radFocus;
  CButton m_radNoFocus;
  CButton m_radFocusDefault;
  CButton m_btnOK;
  CButton m_radIfScrollBar;
  CStatic m_wndFinderIcon;
  // The finder's icon once loaded at another scale than the template's; until then the control's own.
  vorlix::win::UniqueIcon m_hFinderIcon;
  // The finder icon's hint: what dragging it does.
  CToolTips m_toolTips;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnInitDialog() override;
  // Escape during a pick cancels the pick, not the dialog.
  void OnCancel() override;

 private:
  void UpdateControls();
  BOOL OnHelpInfo(HELPINFO* helpInfo);

  void BeginPick();
  void UpdatePickedName();
  // True when the key is swallowed.
  bool FilterPickKey(UINT key);
  bool EndPick(bool accept);
  void ShowLowerControls(bool show);
  void OnMouseMove(UINT keyFlags, POINT client);
  void OnLButtonUp(UINT keyFlags, POINT client);
  LRESULT OnCancelMode();
  void OnCaptureChanged(HWND newCapture);
  void OnDpiChanged(UINT dpi, const RECT* suggested);

  static const MessageMapEntry kMessageMap[];
};
