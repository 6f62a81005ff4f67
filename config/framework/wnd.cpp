#include "wnd.h"

#include "dispatch_guard.h"
#include "wait_cursor.h"
#include "win_app.h"
#include "window_text.h"

namespace {

// The property that ties a window to its framework object.
constexpr const wchar_t* kObjectProperty = L"Vorlix.CWnd";

// The control that sent a notification, when the parent should offer it back (reflect) to it.
HWND NotifyingControl(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
      return reinterpret_cast<HWND>(lParam);  // null for menu and accelerator commands
    case WM_NOTIFY:
      return lParam != 0 ? reinterpret_cast<const NMHDR*>(lParam)->hwndFrom : nullptr;
    case WM_CTLCOLORBTN:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
      return reinterpret_cast<HWND>(lParam);
    case WM_DRAWITEM:
      return wParam != 0 ? reinterpret_cast<const DRAWITEMSTRUCT*>(lParam)->hwndItem : nullptr;
    default:
      return nullptr;
  }
}

// The style words differ only in their index; with swpFlags the frame is recomputed so the
// change shows.
BOOL ModifyStyleBits(HWND window, int index, DWORD remove, DWORD add, UINT swpFlags) {
  const DWORD style = static_cast<DWORD>(::GetWindowLongPtrW(window, index));
  const DWORD changed = (style & ~remove) | add;
  if (changed == style) return FALSE;
  ::SetWindowLongPtrW(window, index, static_cast<LONG_PTR>(changed));
  if (swpFlags != 0) {
    ::SetWindowPos(window, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | swpFlags);
  }
  return TRUE;
}

}  // namespace

CWnd::~CWnd() {
  // A bound control can outlive nothing it points to: give the window its own procedure back.
  if (m_hWnd != nullptr && ::IsWindow(m_hWnd) && FromHandlePermanent(m_hWnd) == this) {
    if (m_pfnSuper != nullptr) ::SetWindowLongPtrW(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
    DetachFromWindow();
  }
}

std::wstring CWnd::GetWindowText() const { return vorlix::win::WindowText(m_hWnd); }

BOOL CWnd::ModifyStyleEx(DWORD remove, DWORD add, UINT swpFlags) const {
  return ModifyStyleBits(m_hWnd, GWL_EXSTYLE, remove, add, swpFlags);
}

BOOL CWnd::ModifyStyle(DWORD remove, DWORD add, UINT swpFlags) const {
  return ModifyStyleBits(m_hWnd, GWL_STYLE, remove, add, swpFlags);
}

CWnd* CWnd::FromHandlePermanent(HWND window) {
  if (window == nullptr) return nullptr;
  return static_cast<CWnd*>(::GetPropW(window, kObjectProperty));
}

void CWnd::AttachToWindow(HWND window) {
  m_hWnd = window;
  ::SetPropW(window, kObjectProperty, this);
}

void CWnd::DetachFromWindow() {
  if (m_hWnd != nullptr) ::RemovePropW(m_hWnd, kObjectProperty);
  m_hWnd = nullptr;
  m_pfnSuper = nullptr;
}

BOOL CWnd::SubclassWindow(HWND window) {
  if (m_hWnd != nullptr || window == nullptr || FromHandlePermanent(window) != nullptr) return FALSE;
  AttachToWindow(window);
  PreSubclassWindow();
  InstallSubclass();
  return TRUE;
}

void CWnd::InstallSubclass() {
  m_pfnSuper = reinterpret_cast<WNDPROC>(
      ::SetWindowLongPtrW(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CWnd::SubclassedWndProc)));
}

bool CWnd::OnWndMsg(UINT /*message*/, WPARAM /*wParam*/, LPARAM /*lParam*/, LRESULT& /*result*/) { return false; }

bool CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  return OnWndMsg(WM_REFLECT_BASE + message, wParam, lParam, result);
}

BOOL CWnd::PreTranslateMessage(MSG* /*msg*/) { return FALSE; }

LRESULT CWnd::Default() {
  if (m_pfnSuper != nullptr) {
    return ::CallWindowProcW(m_pfnSuper, m_hWnd, m_current.message, m_current.wParam, m_current.lParam);
  }
  m_bDefaultRequested = true;
  return 0;
}

bool CWnd::RouteMessage(CWnd& self, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  if (message == WM_SETCURSOR && CWaitCursor::IsShowing()) {
    // While an operation runs, the wait cursor stays over every window of the program.
    CWaitCursor::Restore();
    result = TRUE;
    return true;
  }
  if (const HWND control = NotifyingControl(message, wParam, lParam); control != nullptr && control != self.m_hWnd) {
    if (CWnd* child = FromHandlePermanent(control); child != nullptr) {
      if (child->OnChildNotify(message, wParam, lParam, result)) return true;
    }
  }
  if (self.OnWndMsg(message, wParam, lParam, result)) return true;
  if (message == WM_COMMAND && lParam == 0) {
    if (CWinApp* app = AfxGetApp(); app != nullptr && app->OnCmdMsg(LOWORD(wParam))) {
      result = 0;
      return true;
    }
  }
  return false;
}

LRESULT CALLBACK CWnd::SubclassedWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept {
  CWnd* self = FromHandlePermanent(window);
  if (self == nullptr) return ::DefWindowProcW(window, message, wParam, lParam);
  const WNDPROC super = self->m_pfnSuper;
  LRESULT result = GuardedDispatch(message, [&]() -> LRESULT {
    MessageScope scope(*self, message, wParam, lParam);
    LRESULT handled = 0;
    if (RouteMessage(*self, message, wParam, lParam, handled)) return handled;
    return ::CallWindowProcW(super, window, message, wParam, lParam);
  });
  if (message == WM_NCDESTROY) {
    // The window is gone: put its own procedure back and let the object forget it.
    if (FromHandlePermanent(window) == self) {
      ::SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(super));
      self->DetachFromWindow();
    }
  }
  return result;
}

MessageScope::MessageScope(CWnd& window, UINT message, WPARAM wParam, LPARAM lParam)
    : m_window(window), m_saved(window.m_current), m_bSavedDefault(window.m_bDefaultRequested) {
  m_window.m_current = {message, wParam, lParam};
  m_window.m_bDefaultRequested = false;
}

MessageScope::~MessageScope() {
  m_window.m_current = m_saved;
  m_window.m_bDefaultRequested = m_bSavedDefault;
}
