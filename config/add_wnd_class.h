// The Add/Edit window class rule dialog: a class name and its three choices (wheelable, translate,
// focus). The page packs the choices into the rule's flag word after OK.
#pragma once

#include <cstdint>

#include "button.h"
#include "cstring.h"
#include "dialog.h"
#include "edit.h"
#include "static_ctrl.h"

class CAddWndClass : public CDialog {
 public:
  CAddWndClass(UINT titleId, const CString& className, std::uint32_t flags, CWnd* parent = nullptr);

  bool OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

  UINT m_nIDTitle;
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

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnInitDialog() override;

 private:
  void UpdateControls();
  BOOL OnHelpInfo(HELPINFO* helpInfo);

  static const MessageMapEntry kMessageMap[];
};
