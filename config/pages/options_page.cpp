#include "options_page.h"

#include <commctrl.h>

#include "about_dlg.h"
#include "cfg_app.h"
#include "data_exchange.h"
#include "hook_exports.h"
#include "message_box.h"
#include "mfc_generic_exception.h"
#include "pause_hotkey.h"
#include "registry_dword.h"
#include "resource.h"
#include "service_controller.h"
#include "service_folder.h"
#include "service_status.h"
#include "settings_key.h"
#include "settings_reload.h"
#include "settings_schema.h"
#include "sign_in_start.h"
#include "string_resource.h"
#include "wait_cursor.h"
#include "wide_text.h"

namespace {

using vorlix::win::Wide;
namespace schema = vorlix::schema;

BOOL ReadSwitch(HKEY key, const schema::Switch& setting) {
  return QueryDwordValue(key, Wide(setting.valueName), setting.defaultOn ? 1 : 0) != 0 ? TRUE : FALSE;
}

void WriteSwitch(HKEY key, const schema::Switch& setting, BOOL on) {
  SetDwordValue(key, Wide(setting.valueName), on ? 1 : 0);
}

// The service that "Start Vorlix when I sign in" names: the one in this program's folder.
std::wstring OwnService() { return ServiceFolderFile(vorlix::hook::exports::kServiceFileName); }

// A hotkey control's value keeps the key in its low word; anything above is not ours.
constexpr DWORD kHotKeyValueMask = 0xFFFF;

// A service can end, or be started, without this page doing anything: killed, crashed, stopped by
// an installer or started by hand. The page looks this often, so it shows the truth within a second.
constexpr UINT_PTR kServiceWatchTimer = 1;
constexpr UINT kServiceWatchIntervalMs = 500;

}  // namespace

const HelpIdPair COptionsPage::kHelpIds[] = {
    {IDC_REQUIRE_FOREGROUND, 0x806B03FC},
    {IDC_REQUIRE_WHEELABLE, 0x806B03FB},
    {IDC_TRANSFER_FOCUS, 0x806B03F9},
    {IDC_HORIZONTAL_WHEEL, 0x806B03FA},
    {IDC_STATUS, 0x806B03F5},
    {IDC_SHOW_NOTIFICATION_ICON, 0x806B0406},
    {IDC_START_AT_SIGN_IN, 0x806B0407},
    {IDC_PAUSE_HOTKEY_LABEL, 0x806B0409},
    {IDC_PAUSE_HOTKEY, 0x806B0409},
    {IDC_PAUSE_IN_FULL_SCREEN, 0x806B040A},
    {0, 0},
};

const MessageMapEntry COptionsPage::kMessageMap[] = {
    OnCommand<&COptionsPage::OnSwitchClicked>(IDC_TRANSFER_FOCUS),
    OnCommand<&COptionsPage::OnSwitchClicked>(IDC_REQUIRE_WHEELABLE),
    OnCommand<&COptionsPage::OnSwitchClicked>(IDC_REQUIRE_FOREGROUND),
    OnCommand<&COptionsPage::OnSwitchClicked>(IDC_HORIZONTAL_WHEEL),
    OnCommand<&COptionsPage::OnSwitchClicked>(IDC_SHOW_NOTIFICATION_ICON),
    OnCommand<&COptionsPage::OnSwitchClicked>(IDC_START_AT_SIGN_IN),
    OnCommand<&COptionsPage::OnSwitchClicked>(IDC_PAUSE_IN_FULL_SCREEN),
    OnCommand<&COptionsPage::OnSwitchClicked>(IDC_PAUSE_HOTKEY, EN_CHANGE),
    OnCommand<&COptionsPage::OnStart>(IDC_START),
    OnCommand<&COptionsPage::OnStop>(IDC_STOP),
    OnCommand<&COptionsPage::OnRestoreDefaults>(IDC_RESTORE_DEFAULTS),
    OnCommand<&COptionsPage::OnAbout>(IDC_ABOUT),
    OnWmHelp<&COptionsPage::OnHelpInfo>(),
    OnSignal<&COptionsPage::OnSettingsReload>(WM_SETTINGS_RELOAD),
    OnWmTimer<&COptionsPage::OnTimer>(),
};

COptionsPage::COptionsPage() : CPropertyPage(IDD_OPTIONS) {}

bool COptionsPage::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  return DispatchMessageMap(kMessageMap, *this, message, wParam, lParam, result) ||
         CPropertyPage::OnWndMsg(message, wParam, lParam, result);
}

void COptionsPage::DoDataExchange(CDataExchange* dx) {
  CPropertyPage::DoDataExchange(dx);
  DDX_Control(dx, IDC_STATUS, m_wndStatus);
  DDX_Control(dx, IDC_START, m_btnStart);
  DDX_Control(dx, IDC_STOP, m_btnStop);
  DDX_Check(dx, IDC_TRANSFER_FOCUS, m_bTransferFocus);
  DDX_Check(dx, IDC_REQUIRE_WHEELABLE, m_bRequireWheelableWindow);
  DDX_Check(dx, IDC_REQUIRE_FOREGROUND, m_bRequireForegroundWindow);
  DDX_Check(dx, IDC_HORIZONTAL_WHEEL, m_bHorizontalWheel);
  DDX_Check(dx, IDC_SHOW_NOTIFICATION_ICON, m_bShowNotificationIcon);
  DDX_Check(dx, IDC_START_AT_SIGN_IN, m_bStartAtSignIn);
  DDX_Check(dx, IDC_PAUSE_IN_FULL_SCREEN, m_bPauseInFullScreen);
  const HWND hotKey = ::GetDlgItem(m_hWnd, IDC_PAUSE_HOTKEY);
  if (dx->m_bSaveAndValidate) {
    m_dwPauseHotKey = static_cast<DWORD>(::SendMessageW(hotKey, HKM_GETHOTKEY, 0, 0)) & kHotKeyValueMask;
  } else {
    ::SendMessageW(hotKey, HKM_SETHOTKEY, m_dwPauseHotKey & kHotKeyValueMask, 0);
  }
}

BOOL COptionsPage::OnInitDialog() {
  const LONG opened = OpenSettingsKey(m_hKey);
  // Without its key the page still shows a usable face: the controls bound and the defaults
  // ticked. It writes nothing until a reload opens the key (OnOK says so again).
  LoadSettings();
  CPropertyPage::OnInitDialog();
  // A key alone, or with Shift alone, would be taken from every program as a global hotkey: the
  // control adds Ctrl+Alt to it.
  ::SendDlgItemMessageW(m_hWnd, IDC_PAUSE_HOTKEY, HKM_SETRULES, HKCOMB_NONE | HKCOMB_S,
                        MAKELPARAM(HOTKEYF_CONTROL | HOTKEYF_ALT, 0));
  if (m_toolTips.Create(m_hWnd)) {
    m_toolTips.Add(m_btnStart.m_hWnd, IDS_TIP_START);
    m_toolTips.Add(m_btnStop.m_hWnd, IDS_TIP_STOP);
  }
  UpdateStatus();
  // The timer ends with the page's window.
  ::SetTimer(m_hWnd, kServiceWatchTimer, kServiceWatchIntervalMs, nullptr);
  if (opened != ERROR_SUCCESS) throw MfcGenericException(IDS_ERR_OPEN_KEY);
  return TRUE;
}

void COptionsPage::LoadSettings() {
  // A closed key reads every switch as its default.
  m_bTransferFocus = ReadSwitch(m_hKey.get(), schema::kTransferFocus);
  m_bRequireForegroundWindow = ReadSwitch(m_hKey.get(), schema::kRequireForegroundWindow);
  m_bRequireWheelableWindow = ReadSwitch(m_hKey.get(), schema::kRequireWheelableWindow);
  m_bHorizontalWheel = ReadSwitch(m_hKey.get(), schema::kHorizontalWheel);
  m_bShowNotificationIcon = ReadSwitch(m_hKey.get(), schema::kShowNotificationIcon);
  m_bPauseInFullScreen = ReadSwitch(m_hKey.get(), schema::kPauseInFullScreen);
  // A value with bits beyond a hotkey control's word was not written by this page: none.
  const DWORD hotKey = QueryDwordValue(m_hKey.get(), Wide(schema::kPauseHotKeyValue), 0);
  m_dwPauseHotKeyStored = (hotKey & ~kHotKeyValueMask) == 0 ? hotKey : 0;
  m_dwPauseHotKey = m_dwPauseHotKeyStored;
  // Read from the Run value, not the settings key: the installer may have written or removed it.
  m_bStartAtSignInStored = sign_in_start::IsOn(OwnService()) ? TRUE : FALSE;
  m_bStartAtSignIn = m_bStartAtSignInStored;
}

BOOL COptionsPage::OnKillActive() {
  if (!CPropertyPage::OnKillActive()) return FALSE;
  // The stored hotkey is the running service's own: registering it here would fail for that
  // reason alone. Only a new choice is tried, and refused while another program holds it.
  if (m_dwPauseHotKey == m_dwPauseHotKeyStored || pause_hotkey::IsFree(m_dwPauseHotKey)) return TRUE;
  AfxMessageBox(FormatResourceString(IDS_ERR_HOTKEY_TAKEN, {pause_hotkey::NameOf(m_dwPauseHotKey)}).c_str(),
                MB_OK | MB_ICONEXCLAMATION);
  ::SetFocus(::GetDlgItem(m_hWnd, IDC_PAUSE_HOTKEY));
  return FALSE;
}

void COptionsPage::OnOK() {
  CPropertyPage::OnOK();
  // The key could not be opened: saying so again keeps the page modified, so the changes are
  // neither written nor taken as saved.
  if (!m_hKey) throw MfcGenericException(IDS_ERR_OPEN_KEY);
  WriteSwitch(m_hKey.get(), schema::kTransferFocus, m_bTransferFocus);
  WriteSwitch(m_hKey.get(), schema::kRequireForegroundWindow, m_bRequireForegroundWindow);
  WriteSwitch(m_hKey.get(), schema::kRequireWheelableWindow, m_bRequireWheelableWindow);
  WriteSwitch(m_hKey.get(), schema::kHorizontalWheel, m_bHorizontalWheel);
  WriteSwitch(m_hKey.get(), schema::kShowNotificationIcon, m_bShowNotificationIcon);
  WriteSwitch(m_hKey.get(), schema::kPauseInFullScreen, m_bPauseInFullScreen);
  SetDwordValue(m_hKey.get(), Wide(schema::kPauseHotKeyValue), m_dwPauseHotKey);
  m_dwPauseHotKeyStored = m_dwPauseHotKey;
  // Left alone unless changed here, so a value naming another folder's service stays until the
  // user ticks the switch.
  if (m_bStartAtSignIn != m_bStartAtSignInStored) {
    sign_in_start::Set(OwnService(), m_bStartAtSignIn != FALSE);
    m_bStartAtSignInStored = m_bStartAtSignIn;
  }
}

BOOL COptionsPage::OnApply() {
  CPropertyPage::OnApply();
  SetModified(FALSE);
  UpdateStatus();
  return TRUE;
}

void COptionsPage::UpdateStatus() {
  const UINT status = ServiceStatusId();
  const bool running = status != IDS_STATUS_NOT_RUNNING;
  m_nShownStatus = status;
  m_wndStatus.SetWindowText(LoadResourceString(status));

  // A disabled button keeps the focus and the keyboard loses its way: move it to the button that
  // stays enabled first.
  const HWND focus = ::GetFocus();
  if (focus != nullptr && (focus == m_btnStart.m_hWnd || focus == m_btnStop.m_hWnd)) {
    m_btnStart.EnableWindow(TRUE);
    m_btnStop.EnableWindow(TRUE);
    const HWND next = running ? m_btnStop.m_hWnd : m_btnStart.m_hWnd;
    SendMessage(WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(next), TRUE);
  }
  m_btnStart.EnableWindow(running ? FALSE : TRUE);
  m_btnStop.EnableWindow(running ? TRUE : FALSE);
}

void COptionsPage::OnSwitchClicked() { SetModified(TRUE); }

void COptionsPage::OnStart() {
  CWaitCursor wait;
  GetServiceController().Start();
  UpdateStatus();
}

void COptionsPage::OnStop() {
  CWaitCursor wait;
  GetServiceController().Stop();
  UpdateStatus();
}

void COptionsPage::OnRestoreDefaults() {
  if (AfxMessageBox(IDS_CONFIRM_RESTORE, MB_OKCANCEL | MB_ICONEXCLAMATION) != IDOK) return;
  CWaitCursor wait;
  GetServiceController().RestoreDefaults();
  // The sheet passes it on to every page that has a window, this one included.
  ::SendMessageW(GetParent(), WM_SETTINGS_RELOAD, 0, 0);
}

void COptionsPage::OnAbout() {
  CAboutDlg about;
  about.DoModal();
}

BOOL COptionsPage::OnHelpInfo(HELPINFO* helpInfo) {
  const auto* app = dynamic_cast<const CCfgApp*>(AfxGetApp());
  return app != nullptr ? app->ShowControlHelp(helpInfo, kHelpIds) : TRUE;
}

LRESULT COptionsPage::OnSettingsReload() {
  m_hKey.reset();
  if (OpenSettingsKey(m_hKey) != ERROR_SUCCESS) throw MfcGenericException(IDS_ERR_OPEN_KEY);
  LoadSettings();
  UpdateData(FALSE);
  UpdateStatus();
  SetModified(FALSE);
  return 0;
}

void COptionsPage::OnTimer(UINT_PTR timerId) {
  if (timerId != kServiceWatchTimer) return;
  // While Stop waits, its pump brings us here: the operation updates the page when it is done.
  CServiceController& controller = GetServiceController();
  if (controller.IsBusy()) return;
  // Only a change is shown: UpdateStatus moves the focus off a button it disables.
  if (ServiceStatusId() != m_nShownStatus) UpdateStatus();
}

UINT COptionsPage::ServiceStatusId() {
  CServiceController& controller = GetServiceController();
  if (!controller.IsRunning()) return IDS_STATUS_NOT_RUNNING;
  return RunningStatusId(controller.ServiceProcessId());
}
