#include "about_dlg.h"

#include "data_exchange.h"
#include "resource.h"

const MessageMapEntry CAboutDlg::kMessageMap[] = {
    OnWmDpiChanged<&CAboutDlg::OnDpiChanged>(),
};

CAboutDlg::CAboutDlg(CWnd* parent) : CDialog(IDD_ABOUTBOX, parent) {}

bool CAboutDlg::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  return DispatchMessageMap(kMessageMap, *this, message, wParam, lParam, result) ||
         CDialog::OnWndMsg(message, wParam, lParam, result);
}

// The system scales the box and its controls, not the link's font, which the link made itself.
void CAboutDlg::OnDpiChanged(UINT dpi, const RECT* /*suggested*/) {
  m_link.OnDpiChanged(dpi);
  Default();
}

void CAboutDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, IDC_LINK, m_link);
}
