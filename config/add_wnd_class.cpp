#include "add_wnd_class.h"

#include "cfg_app.h"
#include "data_exchange.h"
#include "dialog_controls.h"
#include "message_box.h"
#include "popup_help.h"
#include "resource.h"
#include "rule_flags.h"
#include "string_resource.h"

namespace {

// Longer names are refused on OK; the hook library reads only the first 127 characters anyway.
constexpr int kMaxClassNameChars = 512;

const HelpIdPair kHelpIds[] = {
    {IDC_WHEEL_ALWAYS, 0x808203EE},  {IDC_CLASSNAME, 0x808203ED},   {IDC_WHEEL_NEVER, 0x808203F0},
    {IDC_TRANSLATE, 0x808203F1},     {IDC_WHEEL_IFSCROLLBAR, 0x808203EF}, {IDC_FINDER, 0x80820402},
    {IDC_FOCUS_YES, 0x80820403},     {IDC_FOCUS_NO, 0x80820404},    {IDC_FOCUS_DEFAULT, 0x80820405},
    {0, 0},
};

}  // namespace

const MessageMapEntry CAddWndClass::kMessageMap[] = {
    OnCommand<&CAddWndClass::UpdateControls>(IDC_WHEEL_ALWAYS),
    OnCommand<&CAddWndClass::UpdateControls>(IDC_WHEEL_IFSCROLLBAR),
    OnCommand<&CAddWndClass::UpdateControls>(IDC_WHEEL_NEVER),
    OnCommand<&CAddWndClass::UpdateControls>(IDC_CLASSNAME, EN_CHANGE),
    OnWmHelp<&CAddWndClass::OnHelpInfo>(),
};

CAddWndClass::CAddWndClass(UINT titleId, const CString& className, std::uint32_t flags, CWnd* parent)
    : CDialog(IDD_ADDWNDCLASS, parent), m_nIDTitle(titleId), m_strClassName(className) {
  const vorlix::cfg::RuleChoices choices = vorlix::cfg::UnpackRuleFlags(flags);
  m_bTranslate = choices.translate ? TRUE : FALSE;
  m_nWheelMode = static_cast<int>(choices.wheelMode);
  m_nFocusMode = static_cast<int>(choices.focusMode);
}

bool CAddWndClass::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  return DispatchMessageMap(kMessageMap, *this, message, wParam, lParam, result) ||
         CDialog::OnWndMsg(message, wParam, lParam, result);
}

void CAddWndClass::DoDataExchange(CDataExchange* dx) {
  DDX_Text(dx, IDC_CLASSNAME, m_strClassName);
  DDX_Check(dx, IDC_TRANSLATE, m_bTranslate);
  DDX_Radio(dx, IDC_WHEEL_ALWAYS, m_nWheelMode);
  DDX_Radio(dx, IDC_FOCUS_DEFAULT, m_nFocusMode);
  DDV_MaxChars(dx, m_strClassName, kMaxClassNameChars);
  DDX_Control(dx, IDC_CLASSNAME, m_editClassName);
  DDX_Control(dx, IDC_TRANSLATE, m_chkTranslate);
  DDX_Control(dx, IDC_WHEEL_ALWAYS, m_radAlways);
  DDX_Control(dx, IDC_WHEEL_NEVER, m_radNever);
  DDX_Control(dx, IDC_FOCUS_YES, m_radFocus);
  DDX_Control(dx, IDC_FOCUS_NO, m_radNoFocus);
  DDX_Control(dx, IDC_FOCUS_DEFAULT, m_radFocusDefault);
  DDX_Control(dx, IDOK, m_btnOK);
  DDX_Control(dx, IDC_WHEEL_IFSCROLLBAR, m_radIfScrollBar);
  DDX_Control(dx, IDC_FINDER, m_wndFinderIcon);
  if (!dx->m_bSaveAndValidate) return;
  if (m_strClassName.empty()) {
    AfxMessageBox(IDS_NEED_CLASS_NAME, MB_OK);
    dx->PrepareEditCtrl(IDC_CLASSNAME);
    dx->Fail();
  }
  // The hook library ignores Translate for a class that is never wheelable; store it that way.
  if (m_nWheelMode == static_cast<int>(vorlix::cfg::WheelMode::Never)) m_bTranslate = FALSE;
}

BOOL CAddWndClass::OnInitDialog() {
  CDialog::OnInitDialog();
  SetWindowText(LoadResourceString(m_nIDTitle));
  UpdateControls();
  return TRUE;
}

void CAddWndClass::UpdateControls() {
  const BOOL named = ::GetWindowTextLengthW(m_editClassName.m_hWnd) != 0;
  CWnd* const choices[] = {&m_radAlways,       &m_radIfScrollBar, &m_radNever, &m_radFocusDefault,
                           &m_radFocus,        &m_radNoFocus,     &m_btnOK};
  EnableControls(choices, 7, named, *this, &m_editClassName);
  const bool wheelable = m_radAlways.GetCheck() == BST_CHECKED || m_radIfScrollBar.GetCheck() == BST_CHECKED;
  m_chkTranslate.EnableWindow(named && wheelable);
}

BOOL CAddWndClass::OnHelpInfo(HELPINFO* helpInfo) {
  const auto* app = static_cast<const CCfgApp*>(AfxGetApp());
  return app != nullptr ? app->ShowControlHelp(helpInfo, kHelpIds) : TRUE;
}
