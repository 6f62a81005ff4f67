#include "add_program.h"

#include "cfg_app.h"
#include "data_exchange.h"
#include "dialog_controls.h"
#include "file_dialog.h"
#include "popup_help.h"
#include "resource.h"
#include "string_resource.h"

namespace {

const HelpIdPair kHelpIds[] = {
    {IDC_PROGRAM_BROWSE, 0x808403F4},
    {IDC_PROGRAM_NAME, 0x808403FC},
    {0, 0},
};

}  // namespace

const MessageMapEntry CAddProgram::kMessageMap[] = {
    OnCommand<&CAddProgram::OnChangeName>(IDC_PROGRAM_NAME, EN_CHANGE),
    OnCommand<&CAddProgram::OnBrowse>(IDC_PROGRAM_BROWSE),
    OnWmHelp<&CAddProgram::OnHelpInfo>(),
};

CAddProgram::CAddProgram(UINT titleId, const CString& name, CWnd* parent)
    : CDialog(IDD_ADDPROGRAM, parent), m_nIDTitle(titleId), m_strName(name) {}

bool CAddProgram::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  return DispatchMessageMap(kMessageMap, *this, message, wParam, lParam, result) ||
         CDialog::OnWndMsg(message, wParam, lParam, result);
}

void CAddProgram::DoDataExchange(CDataExchange* dx) {
  DDX_Control(dx, IDC_PROGRAM_BROWSE, m_btnBrowse);
  DDX_Control(dx, IDOK, m_btnOK);
  DDX_Control(dx, IDC_PROGRAM_NAME, m_editName);
  DDX_Text(dx, IDC_PROGRAM_NAME, m_strName);
  DDV_NotEmpty(dx, IDC_PROGRAM_NAME, m_strName, IDS_NEED_PROGRAM_NAME);
}

BOOL CAddProgram::OnInitDialog() {
  CDialog::OnInitDialog();
  SetWindowText(LoadResourceString(m_nIDTitle));
  EnableOkWhenNamed();
  return TRUE;
}

void CAddProgram::OnChangeName() { EnableOkWhenNamed(); }

void CAddProgram::EnableOkWhenNamed() { m_btnOK.EnableWindow(::GetWindowTextLengthW(m_editName.m_hWnd) != 0); }

void CAddProgram::OnBrowse() {
  const std::wstring current = m_editName.GetWindowText();
  const std::wstring filter = LoadResourceString(IDS_PROGRAM_FILTER);
  // No owner is named: the framework makes this dialog, the active modal window, the owner.
  CFileDialog dialog(TRUE, nullptr, current.c_str(), OFN_HIDEREADONLY, filter.c_str());
  if (dialog.DoModal() != IDOK) return;
  ReplaceEditText(m_editName, dialog.GetPathName(), true, true);
}

BOOL CAddProgram::OnHelpInfo(HELPINFO* helpInfo) {
  const auto* app = static_cast<const CCfgApp*>(AfxGetApp());
  return app != nullptr ? app->ShowControlHelp(helpInfo, kHelpIds) : TRUE;
}
