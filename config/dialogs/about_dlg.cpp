#include "about_dlg.h"

#include "data_exchange.h"
#include "dpi_scale.h"
#include "resource.h"

const MessageMapEntry CAboutDlg::kMessageMap[] = {
    OnMessage<&CAboutDlg::OnDpiChanged>(WM_DPICHANGED),
};

CAboutDlg::CAboutDlg(CWnd* parent) : CDialog(IDD_ABOUTBOX, parent) {}

bool CAboutDlg::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  return DispatchMessageMap(kMessageMap, *this, message, wParam, lParam, result) ||
         CDialog::OnWndMsg(message, wParam, lParam, result);
}

// The system scales the box and its controls, not the link's font, which the link made itself.
LRESULT CAboutDlg::OnDpiChanged(WPARAM wParam, LPARAM /*lParam*/) {
  m_link.OnDpiChanged(DpiOfDpiChanged(wParam));
  return Default();
}

void CAboutDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, IDC_LINK, m_link);
}
