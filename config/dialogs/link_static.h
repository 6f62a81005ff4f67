// CLinkStatic: a static text that acts as a web link. It shows its text blue and underlined, is
// exactly as wide as that text, shows the hand over it, and opens the text as an address when
// clicked. The control needs the notify style to report its clicks.
#pragma once

#include <windows.h>

#include "gdi_objects.h"
#include "static_ctrl.h"

// The link's text colour: pure blue.
inline constexpr COLORREF kLinkColor = RGB(0, 0, 0xFF);

class CLinkStatic : public CStatic {
 public:
  CLinkStatic();

  bool OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
  // The dialog has moved to a monitor of another scale: the underlined font is made anew at that
  // scale, and the control fitted to its text again.
  void OnDpiChanged(UINT dpi);

 protected:
  void PreSubclassWindow() override;

 private:
  void UnderlineFont();
  void UseUnderlinedCopyOf(LOGFONTW description);
  void FitToText();

  void OnClicked();
  HBRUSH OnCtlColor(HDC dc);
  BOOL OnSetCursor(HWND window, UINT hitTest, UINT mouseMessage);
  void OnSetFont(HFONT font, BOOL redraw);

  static const MessageMapEntry kMessageMap[];

  CFont m_font;       // the underlined copy of the control's font
  UINT m_nFontDpi = 0;  // the scale m_font was made for
  HCURSOR m_hCursor;  // the hand, a resource of the program: shared, never destroyed
};
