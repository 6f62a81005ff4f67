#include "link_static.h"

#include <string>

#include "dpi_scale.h"
#include "resource.h"
#include "shell_open.h"
#include "string_resource.h"
#include "window_dc.h"

namespace {

HFONT FontOf(HWND window) { return reinterpret_cast<HFONT>(::SendMessageW(window, WM_GETFONT, 0, 0)); }

}  // namespace

const MessageMapEntry CLinkStatic::kMessageMap[] = {
    OnReflectedCommand<&CLinkStatic::OnClicked>(STN_CLICKED),
    OnReflectedCtlColor<&CLinkStatic::OnCtlColor>(WM_CTLCOLORSTATIC),
    OnWmSetCursor<&CLinkStatic::OnSetCursor>(),
    OnWmSetFont<&CLinkStatic::OnSetFont>(),
};

CLinkStatic::CLinkStatic() : m_hCursor(::LoadCursorW(AfxGetResourceHandle(), MAKEINTRESOURCEW(IDC_CURSOR_HAND))) {}

bool CLinkStatic::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  return DispatchMessageMap(kMessageMap, *this, message, wParam, lParam, result) ||
         CStatic::OnWndMsg(message, wParam, lParam, result);
}

void CLinkStatic::PreSubclassWindow() {
  CStatic::PreSubclassWindow();
  UnderlineFont();
  // The clickable area is the control's window: it should cover the text and nothing more.
  FitToText();
}

void CLinkStatic::UnderlineFont() {
  HFONT font = FontOf(m_hWnd);
  if (font == nullptr) font = FontOf(::GetAncestor(m_hWnd, GA_ROOT));
  if (font == nullptr) font = static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
  if (font == nullptr) return;
  LOGFONTW description{};
  if (::GetObjectW(font, sizeof(description), &description) == 0) return;
  m_nFontDpi = vorlix::win::WindowDpi(m_hWnd);
  UseUnderlinedCopyOf(description);
}

// The old font is deleted only once the control has let go of it.
void CLinkStatic::UseUnderlinedCopyOf(LOGFONTW description) {
  description.lfUnderline = TRUE;
  CFont old = std::move(m_font);
  if (!m_font.CreateFontIndirect(&description)) {
    m_font = std::move(old);
    return;
  }
  SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(m_font.GetSafeHandle()), TRUE);
}

void CLinkStatic::OnDpiChanged(UINT dpi) {
  LOGFONTW description{};
  if (!m_font || dpi == 0 || ::GetObjectW(m_font.GetSafeHandle(), sizeof(description), &description) == 0) return;
  if (m_nFontDpi != 0 && dpi != m_nFontDpi) {
    description.lfHeight = ::MulDiv(description.lfHeight, static_cast<int>(dpi), static_cast<int>(m_nFontDpi));
    description.lfWidth = ::MulDiv(description.lfWidth, static_cast<int>(dpi), static_cast<int>(m_nFontDpi));
  }
  m_nFontDpi = dpi;
  UseUnderlinedCopyOf(description);
  FitToText();
}

// A dialog the system rescales hands its new font to its controls: the link keeps showing an
// underlined copy of it.
void CLinkStatic::OnSetFont(HFONT font, BOOL redraw) {
  LOGFONTW description{};
  if (font == nullptr || font == m_font.GetSafeHandle() || ::GetObjectW(font, sizeof(description), &description) == 0) {
    Default();
    return;
  }
  m_nFontDpi = vorlix::win::WindowDpi(m_hWnd);
  UseUnderlinedCopyOf(description);
  if (redraw) ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

void CLinkStatic::FitToText() {
  const std::wstring text = GetWindowText();
  const vorlix::win::WindowDC dc(m_hWnd);
  if (dc.get() == nullptr) return;
  const vorlix::win::SelectedObject font(dc.get(), FontOf(m_hWnd));
  SIZE extent{};
  if (!::GetTextExtentPoint32W(dc.get(), text.c_str(), static_cast<int>(text.size()), &extent)) return;
  RECT bounds{};
  ::GetWindowRect(m_hWnd, &bounds);
  ::SetWindowPos(m_hWnd, nullptr, 0, 0, extent.cx, bounds.bottom - bounds.top, SWP_NOMOVE | SWP_NOZORDER);
}

void CLinkStatic::OnClicked() {
  const std::wstring address = GetWindowText();
  SHELLEXECUTEINFOW request{};
  request.cbSize = sizeof(request);
  request.fMask = 0;
  request.hwnd = ::GetAncestor(m_hWnd, GA_ROOTOWNER);
  request.lpVerb = L"open";
  request.lpFile = address.c_str();
  request.lpParameters = nullptr;
  request.lpDirectory = nullptr;
  request.nShow = SW_SHOWNORMAL;
  // A link that cannot be opened is not worth a message: nothing happens.
  ShellOpen(request);
}

HBRUSH CLinkStatic::OnCtlColor(HDC dc) {
  ::SetTextColor(dc, kLinkColor);
  // The parent's background shows through the text.
  ::SetBkMode(dc, TRANSPARENT);
  return static_cast<HBRUSH>(::GetStockObject(NULL_BRUSH));
}

BOOL CLinkStatic::OnSetCursor(HWND /*window*/, UINT /*hitTest*/, UINT /*mouseMessage*/) {
  if (m_hCursor == nullptr) return FALSE;
  ::SetCursor(m_hCursor);
  return TRUE;
}
