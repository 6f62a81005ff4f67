#include "dialog.h"

#include "data_exchange.h"
#include "dialog_result.h"
#include "dispatch_guard.h"
#include "string_resource.h"
#include "win_app.h"

CDialog::CDialog(UINT templateId, CWnd* parent)
    : m_nIDHelp(templateId), m_nIDTemplate(templateId), m_pParentWnd(parent) {}

INT_PTR CDialog::DoModal() {
  return ::DialogBoxParamW(AfxGetResourceHandle(), MAKEINTRESOURCEW(m_nIDTemplate), OwnerForModal(),
                           &CDialog::DialogProc, reinterpret_cast<LPARAM>(this));
}

HWND CDialog::OwnerForModal() const {
  if (m_pParentWnd != nullptr) return m_pParentWnd->m_hWnd;
  const CWinApp* app = AfxGetApp();
  return app != nullptr && app->m_pMainWnd != nullptr ? app->m_pMainWnd->m_hWnd : nullptr;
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
  if (message == WM_COMMAND && lParam == 0) {
    if (CWinApp* app = AfxGetApp(); app != nullptr && app->OnCmdMsg(LOWORD(wParam))) {
      result = 0;
      return true;
    }
  }
  return CWnd::OnWndMsg(message, wParam, lParam, result);
}

INT_PTR CALLBACK CDialog::DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) reinterpret_cast<CDialog*>(lParam)->AttachToWindow(window);
  return DispatchDialogMessage(static_cast<CDialog*>(FromHandlePermanent(window)), window, message, wParam, lParam);
}

INT_PTR CDialog::DispatchDialogMessage(CDialog* self, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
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
