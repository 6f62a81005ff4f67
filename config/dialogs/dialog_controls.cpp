#include "dialog_controls.h"

#include "edit.h"
#include "wnd.h"

namespace {

// The class atom of dialog windows ("#32770").
constexpr ATOM kDialogClassAtom = 32770;

bool HoldsFocus(CWnd* const* controls, int count) {
  const HWND focus = ::GetFocus();
  if (focus == nullptr) return false;
  for (int i = 0; i < count; ++i) {
    if (controls[i] != nullptr && controls[i]->m_hWnd == focus) return true;
  }
  return false;
}

bool IsDialogWindow(HWND window) {
  return window != nullptr && ::GetClassLongPtrW(window, GCW_ATOM) == kDialogClassAtom;
}

}  // namespace

void EnableControls(CWnd* const* controls, int count, BOOL enable, const CWnd& dialog, const CWnd* fallback) {
  if (!enable && fallback != nullptr && HoldsFocus(controls, count)) {
    fallback->EnableWindow(TRUE);
    dialog.SendMessage(WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(fallback->m_hWnd), TRUE);
  }
  for (int i = 0; i < count; ++i) {
    if (controls[i] != nullptr) controls[i]->EnableWindow(enable);
  }
}

void ReplaceEditText(const CEdit& edit, const std::wstring& text, bool selectAll, bool focus) {
  edit.SetWindowText(text);
  if (selectAll) {
    edit.SetSel(0, -1);
    edit.SendMessage(EM_SCROLLCARET);
  }
  if (focus) {
    const HWND parent = edit.GetParent();
    if (IsDialogWindow(parent)) {
      ::SendMessageW(parent, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(edit.m_hWnd), TRUE);
    } else {
      ::SetFocus(edit.m_hWnd);
    }
  }
}
