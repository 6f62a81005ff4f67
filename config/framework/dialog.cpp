#include "dialog.h"

#include "data_exchange.h"
#include "dialog_result.h"
#include "dispatch_guard.h"
#include "modal_owner.h"
#include "string_resource.h"
#include "win_app.h"

CDialog::CDialog(UINT templateId, CWnd* parent)
    : m_nIDHelp(templateId), m_nIDTemplate(templateId), m_pParentWnd(parent) {}

namespace {

const DLGTEMPLATE* LoadDialogTemplate(HINSTANCE module, UINT id) {
  const HRSRC found = ::FindResourceW(module, MAKEINTRESOURCEW(id), RT_DIALOG);
  if (found == nullptr) return nullptr;
  const HGLOBAL loaded = ::LoadResource(module, found);
  return loaded != nullptr ? static_cast<const DLGTEMPLATE*>(::LockResource(loaded)) : nullptr;
}

}  // namespace

INT_PTR CDialog::DoModal() {
  const HINSTANCE module = AfxGetResourceHandle();
  const DLGTEMPLATE* dialogTemplate = LoadDialogTemplate(module, m_nIDTemplate);
  if (dialogTemplate == nullptr) return -1;

  // As with the system's modal loop: the owner is disabled for the length of the run.
  const HWND owner = AfxGetModalOwner(m_pParentWnd);
  const bool ownerDisabled = owner != nullptr && ::IsWindowEnabled(owner);
  if (ownerDisabled) ::EnableWindow(owner, FALSE);

  m_bModal = true;
  m_bEndModal = false;
  m_nModalResult = -1;
  const HWND window =
      ::CreateDialogIndirectParamW(module, dialogTemplate, owner, &CDialog::DialogProc, reinterpret_cast<LPARAM>(this));
  if (window != nullptr && !m_bEndModal) {
    if (!::IsWindowVisible(window)) ::ShowWindow(window, SW_SHOWNORMAL);
    RunModalLoop();
  }
  m_bModal = false;

  // The owner is enabled again before the dialog disappears, so that it takes the activation
  // back and its dialog manager returns the focus to the control that had it.
  if (ownerDisabled) ::EnableWindow(owner, TRUE);
  if (window != nullptr) {
    if (owner != nullptr && ::GetActiveWindow() == window) ::SetActiveWindow(owner);
    ::SetWindowPos(window, nullptr, 0, 0, 0, 0,
                   SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    ::DestroyWindow(window);
  }
  return window != nullptr ? m_nModalResult : -1;
}

void CDialog::EndDialog(int result) {
  if (!m_bModal) {
    ::EndDialog(m_hWnd, result);
    return;
  }
  m_nModalResult = result;
  m_bEndModal = true;
  // Wakes the loop, which may be waiting for a message.
  ::PostMessageW(m_hWnd, WM_NULL, 0, 0);
}

void CDialog::RunModalLoop() {
  MSG msg{};
  while (!m_bEndModal) {
    const BOOL got = ::GetMessageW(&msg, nullptr, 0, 0);
    if (got == -1) break;
    if (got == 0) {
      // The program is asked to end: the dialog ends, and the request goes on to the outer loop.
      ::PostQuitMessage(static_cast<int>(msg.wParam));
      m_nModalResult = -1;
      break;
    }
    if (!PreTranslateModalMessage(msg)) {
      ::TranslateMessage(&msg);
      ::DispatchMessageW(&msg);
    }
  }
}

bool CDialog::PreTranslateModalMessage(MSG& msg) {
  CWinApp* app = AfxGetApp();
  // The application offers a message to the windows it is for, this dialog among them when the
  // message is for the dialog or one of its controls; the rest is offered to the dialog too.
  if (app != nullptr && app->PreTranslateMessage(&msg)) return true;
  const bool insideDialog = msg.hwnd == m_hWnd || (msg.hwnd != nullptr && ::IsChild(m_hWnd, msg.hwnd));
  if (app != nullptr && insideDialog) return false;
  return PreTranslateMessage(&msg) != FALSE;
}

BOOL CDialog::UpdateData(BOOL saveAndValidate) {
  CDataExchange dx(this, saveAndValidate);
  try {
    DoDataExchange(&dx);
  } catch (const DataExchangeFailure&) {
    return FALSE;
  }
  return TRUE;
}

DWORD CDialog::GetHelpContext() const { return kHelpBaseResource + m_nIDHelp; }

BOOL CDialog::PreTranslateMessage(MSG* msg) {
  if (msg->message < WM_KEYFIRST || msg->message > WM_KEYLAST) return FALSE;
  return ::IsDialogMessageW(m_hWnd, msg);
}

BOOL CDialog::OnInitDialog() {
  UpdateData(FALSE);
  return TRUE;
}

void CDialog::DoDataExchange(CDataExchange* /*dx*/) {}

void CDialog::OnOK() {
  if (!UpdateData(TRUE)) return;
  EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

bool CDialog::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  if (message == WM_INITDIALOG) {
    result = OnInitDialog();
    return true;
  }
  if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) {
    switch (LOWORD(wParam)) {
      case IDOK:
        OnOK();
        result = 0;
        return true;
      case IDCANCEL:
        OnCancel();
        result = 0;
        return true;
      default:
        break;
    }
  }
  return CWnd::OnWndMsg(message, wParam, lParam, result);
}

INT_PTR CALLBACK CDialog::DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept {
  if (message == WM_INITDIALOG) reinterpret_cast<CDialog*>(lParam)->AttachToWindow(window);
  return DispatchDialogMessage(static_cast<CDialog*>(FromHandlePermanent(window)), window, message, wParam, lParam);
}

INT_PTR CDialog::DispatchDialogMessage(CDialog* self, HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept {
  if (self == nullptr) return FALSE;
  // Stays true when a handler fails: the report stands in for its answer.
  bool handled = true;
  const LRESULT result = GuardedDispatch(message, [&]() -> LRESULT {
    MessageScope scope(*self, message, wParam, lParam);
    LRESULT answer = 0;
    handled = RouteMessage(*self, message, wParam, lParam, answer) && !scope.DefaultRequested();
    return answer;
  });
  const INT_PTR answer = ReturnDialogResult(window, message, handled, result);
  if (message == WM_NCDESTROY) self->DetachFromWindow();
  return answer;
}
