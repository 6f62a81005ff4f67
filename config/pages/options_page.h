// The "Options" page: the three behaviour switches, the wheel service's status with Start and
// Stop, Restore defaults and the About box; below them the notification-area icon, the start at
// sign-in, the pause hotkey and the pause in full screen.
#pragma once

#include <windows.h>

#include "button.h"
#include "popup_help.h"
#include "property_page.h"
#include "static_ctrl.h"
#include "tool_tips.h"
#include "unique_handle.h"

class COptionsPage : public CPropertyPage {
 public:
  COptionsPage();

  bool OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

  // Reads the switches from the key into the members, each as 0 or 1; missing or unusable values
  // give their defaults.
  void LoadSettings();
  // The status line and the Start/Stop buttons after the service's current state.
  void UpdateStatus();

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnInitDialog() override;
  BOOL OnKillActive() override;
  void OnOK() override;
  BOOL OnApply() override;

 private:
  void OnSwitchClicked();
  void OnStart();
  void OnStop();
  void OnRestoreDefaults();
  void OnAbout();
  BOOL OnHelpInfo(HELPINFO* helpInfo);
  LRESULT OnSettingsReload();
  void OnTimer(UINT_PTR timerId);
  static UINT ServiceStatusId();

  static const MessageMapEntry kMessageMap[];
  static const HelpIdPair kHelpIds[];

  vorlix::win::UniqueKey m_hKey;
  CStatic m_wndStatus;
  CButton m_btnStart;
  CButton m_btnStop;
  BOOL m_bTransferFocus = FALSE;
  BOOL m_bRequireWheelableWindow = FALSE;
  BOOL m_bRequireForegroundWindow = FALSE;
  BOOL m_bHorizontalWheel = FALSE;
  BOOL m_bShowNotificationIcon = FALSE;
  BOOL m_bPauseInFullScreen = FALSE;
  // As the Run value read, and as ticked; Apply writes the value only when the two differ.
  BOOL m_bStartAtSignInStored = FALSE;
  BOOL m_bStartAtSignIn = FALSE;
  // The hotkey control's value as stored (the running service holds that one) and as chosen.
  DWORD m_dwPauseHotKeyStored = 0;
  DWORD m_dwPauseHotKey = 0;
  CToolTips m_toolTips;
  // The status text shown, so the watch timer redraws only on a change.
  UINT m_nShownStatus = 0;
};
