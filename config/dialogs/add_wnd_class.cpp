#include "add_wnd_class.h"

#include <commctrl.h>

#include "cfg_app.h"
#include "data_exchange.h"
#include "dialog_controls.h"
#include "dpi_scale.h"
#include "popup_help.h"
#include "resource.h"
#include "rule_flags.h"
#include "string_resource.h"

namespace {

// Longer names are refused on OK; the hook library reads only the first 127 characters anyway.
constexpr int kMaxClassNameChars = 512;

// The ends of the keyboard and mouse message ranges that a pick swallows (WM_KEYLAST differs
// between system versions; these are the fixed values).
constexpr UINT kLastKeyMessage = 0x108;
constexpr UINT kLastMouseMessage = 0x20D;

// The finder icon's size at 100 %, the system's icon size there.
constexpr int kFinderIconSize = 32;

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
    OnCommand<&CAddWndClass::BeginPick>(IDC_FINDER, STN_CLICKED),
    OnMouse<&CAddWndClass::OnMouseMove>(WM_MOUSEMOVE),
    OnMouse<&CAddWndClass::OnLButtonUp>(WM_LBUTTONUP),
    OnSignal<&CAddWndClass::OnCancelMode>(WM_CANCELMODE),
    OnWmCaptureChanged<&CAddWndClass::OnCaptureChanged>(),
    OnWmDpiChanged<&CAddWndClass::OnDpiChanged>(),
};

CAddWndClass::CAddWndClass(UINT titleId, const CString& className, std::uint32_t flags, CWnd* parent)
    : CDialog(IDD_ADDWNDCLASS, parent),
      m_nIDTitle(titleId),
      m_finder(this),
      m_rcSaved{},
      m_nCollapsedHeight(0),
      m_strClassName(className) {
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
  DDV_NotEmpty(dx, IDC_CLASSNAME, m_strClassName, IDS_NEED_CLASS_NAME);
  // The hook library ignores Translate for a class that is never wheelable; store it that way.
  if (dx->m_bSaveAndValidate && m_nWheelMode == static_cast<int>(vorlix::cfg::WheelMode::Never)) {
    m_bTranslate = FALSE;
  }
}

BOOL CAddWndClass::OnInitDialog() {
  CDialog::OnInitDialog();
  SetWindowText(LoadResourceString(m_nIDTitle));
  if (m_toolTips.Create(m_hWnd)) m_toolTips.Add(m_wndFinderIcon.m_hWnd, IDS_TIP_FINDER);
  // During a pick the dialog ends just below the finder icon, with the margin that lies below OK.
  RECT dialog{}, ok{}, finder{};
  ::GetWindowRect(m_hWnd, &dialog);
  ::GetWindowRect(m_btnOK.m_hWnd, &ok);
  ::GetWindowRect(m_wndFinderIcon.m_hWnd, &finder);
  m_nCollapsedHeight = (dialog.bottom - dialog.top) - (ok.bottom - finder.bottom);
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

BOOL CAddWndClass::PreTranslateMessage(MSG* msg) {
  if (!m_finder.m_bActive) return CDialog::PreTranslateMessage(msg);
  const UINT message = msg->message;
  if (message == WM_KEYDOWN || message == WM_KEYUP) {
    if (FilterPickKey(static_cast<UINT>(msg->wParam))) return TRUE;
    return CDialog::PreTranslateMessage(msg);  // Escape becomes Cancel, which ends the pick
  }
  if (message >= WM_CHAR && message <= kLastKeyMessage) return TRUE;
  if (message >= WM_LBUTTONDOWN && message <= kLastMouseMessage && message != WM_LBUTTONUP) return TRUE;
  return CDialog::PreTranslateMessage(msg);
}

void CAddWndClass::OnCancel() {
  if (m_finder.m_bActive) {
    SendMessage(WM_CANCELMODE);
    return;
  }
  CDialog::OnCancel();
}

void CAddWndClass::BeginPick() {
  if (m_finder.m_bActive) return;
  // The hint would stand over the windows the user is about to point at.
  if (m_toolTips.m_hWnd != nullptr) ::SendMessageW(m_toolTips.m_hWnd, TTM_POP, 0, 0);
  // Emptying the edit and hiding the lower controls disable them. A disabled control loses the focus
  // to no window (Translate, just ticked, has it), and the pick's keys and later the dialog's would
  // then reach nothing; the name edit stays enabled and receives the picked name anyway.
  SendMessage(WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(m_editClassName.m_hWnd), TRUE);
  m_strSavedName = m_editClassName.GetWindowText();
  m_editClassName.SetWindowText(L"");
  ::GetWindowRect(m_hWnd, &m_rcSaved);
  ShowLowerControls(false);
  ::MoveWindow(m_hWnd, m_rcSaved.left, m_rcSaved.top, m_rcSaved.right - m_rcSaved.left, m_nCollapsedHeight, TRUE);
  // The settings window would cover the windows the user wants to point at.
  if (const HWND owner = GetParent(); owner != nullptr) ::ShowWindow(owner, SW_HIDE);
  m_finder.Begin();
}

void CAddWndClass::UpdatePickedName() {
  const CString shown = m_editClassName.GetWindowText();
  const bool shift = ::GetKeyState(VK_SHIFT) < 0;
  const bool ctrl = ::GetKeyState(VK_CONTROL) < 0;
  const CString name = m_finder.GetTargetName(shift, ctrl);
  if (name != shown) ReplaceEditText(m_editClassName, name, true, true);
}

bool CAddWndClass::FilterPickKey(UINT key) {
  if (key == VK_SHIFT || key == VK_CONTROL) UpdatePickedName();
  return key != VK_ESCAPE;
}

bool CAddWndClass::EndPick(bool accept) {
  if (!m_finder.m_bActive) return false;
  if (accept) {
    m_finder.Track();
    UpdatePickedName();
  } else {
    ReplaceEditText(m_editClassName, m_strSavedName, true, true);
  }
  // Releasing the capture sends WM_CAPTURECHANGED, which then finds no pick running.
  m_finder.End();
  ShowLowerControls(true);
  UpdateControls();
  ::MoveWindow(m_hWnd, m_rcSaved.left, m_rcSaved.top, m_rcSaved.right - m_rcSaved.left,
               m_rcSaved.bottom - m_rcSaved.top, TRUE);
  if (const HWND owner = GetParent(); owner != nullptr) ::ShowWindow(owner, SW_SHOWNOACTIVATE);
  return true;
}

void CAddWndClass::ShowLowerControls(bool show) {
  // Every control after the finder icon in z-order up to the Cancel button: the choices and OK.
  for (HWND control = ::GetWindow(m_wndFinderIcon.m_hWnd, GW_HWNDNEXT);
       control != nullptr && ::GetWindowLongW(control, GWL_ID) != IDCANCEL; control = ::GetWindow(control, GW_HWNDNEXT)) {
    ::EnableWindow(control, show ? TRUE : FALSE);
    ::ShowWindow(control, show ? SW_SHOW : SW_HIDE);
  }
}

void CAddWndClass::OnMouseMove(UINT /*keyFlags*/, POINT /*client*/) {
  if (m_finder.Track()) {
    UpdatePickedName();
  } else {
    Default();
  }
}

void CAddWndClass::OnLButtonUp(UINT /*keyFlags*/, POINT /*client*/) {
  if (!EndPick(true)) Default();
}

LRESULT CAddWndClass::OnCancelMode() {
  EndPick(false);
  Default();
  return 0;
}

void CAddWndClass::OnCaptureChanged(HWND /*newCapture*/) {
  EndPick(false);
  Default();
}

// The system scales the dialog and the finder's control, not the icon inside: it is loaded anew at
// the new scale, so that it stays sharp. The system's own handling follows.
void CAddWndClass::OnDpiChanged(UINT dpi, const RECT* /*suggested*/) {
  vorlix::win::UniqueIcon icon(LoadIconAtDpi(IDI_FINDER, kFinderIconSize, dpi));
  if (icon) {
    m_wndFinderIcon.SetIcon(icon.get());
    m_hFinderIcon = std::move(icon);
  }
  Default();
}
