// The configuration program's one window: the modal settings sheet with its three pages. It asks
// before unapplied changes are thrown away, restarts a running wheel service after changes were
// applied, and relays the reload message to its pages.
#pragma once

#include <windows.h>

#include <memory>

#include "instance_guard.h"
#include "options_page.h"
#include "programs_page.h"
#include "property_sheet.h"
#include "window_classes_page.h"

class CCfgPropertySheet : public CPropertySheet {
 public:
  CCfgPropertySheet(UINT captionId, CWnd* parent = nullptr, UINT selectPage = 0);
  ~CCfgPropertySheet() override;

  bool OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

  bool HasPendingChanges() const;
  // True when nothing is pending or the user agreed to lose it.
  bool ConfirmDiscard() const;
  // Restarts the wheel service if it runs, so that it reads the saved settings.
  void RefreshService();

 protected:
  BOOL OnInitDialog() override;

 private:
  LRESULT OnApplyMessage();
  void OnOK();
  void OnCancel();
  void OnApplyNow();
  void OnClose();
  void OnSysCommand(UINT commandId, LPARAM cursorPosition);
  LRESULT OnSettingsReload();
  BOOL OnQueryEndSession();
  void OnDpiChanged(UINT dpi, const RECT* suggested);

  static const MessageMapEntry kMessageMap[];

  vorlix::win::UniqueIcon m_hIconSmall;
  vorlix::win::UniqueIcon m_hIconLarge;
  std::unique_ptr<CInstanceGuard> m_pInstanceGuard;
  COptionsPage m_pageOptions;
  CWindowClassesPage m_pageClasses;
  CProgramsPage m_pagePrograms;
};
