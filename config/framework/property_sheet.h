// CPropertySheet: a modal property sheet on comctl32's PropertySheetW. The framework subclasses the
// sheet's window as it is created, so the sheet's own message map sees every message, including
// WM_INITDIALOG, before the sheet control does.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "wnd.h"

class CPropertyPage;

class CPropertySheet : public CWnd {
 public:
  CPropertySheet(UINT captionId, CWnd* parent = nullptr, UINT selectPage = 0);

  void AddPage(CPropertyPage* page);
  // Runs the sheet; IDOK or IDCANCEL, or -1 when the sheet could not be created.
  virtual INT_PTR DoModal();
  // Ends the modal run with `result`: before the sheet control has set itself up (the window is
  // then never shown) as well as afterwards (as its Cancel button, past the discard question).
  void EndDialog(int result);

  int GetPageCount() const { return static_cast<int>(m_pages.size()); }
  CPropertyPage* GetPage(int index) const;
  CPropertyPage* GetActivePage() const;

  DWORD GetHelpContext() const override;
  BOOL PreTranslateMessage(MSG* msg) override;
  bool OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

 protected:
  // The sheet control's own initialisation (pages, buttons, tab control).
  virtual BOOL OnInitDialog();
  // The framework's Close: the sheet closes as by Cancel, and the modal run returns IDCANCEL.
  void OnClose();
  // The framework's system commands: Close is the sheet's Close, the rest the default.
  void OnSysCommand(UINT id, LPARAM lParam);

 private:
  static int CALLBACK SheetCallback(HWND window, UINT message, LPARAM lParam) noexcept;
  static LRESULT CALLBACK CreationHook(int code, WPARAM wParam, LPARAM lParam) noexcept;

  static const MessageMapEntry kMessageMap[];

  std::wstring m_strCaption;
  CWnd* m_pParentWnd;
  UINT m_nStartPage;
  std::vector<CPropertyPage*> m_pages;
  INT_PTR m_nModalResult = 0;
  bool m_bEnded = false;  // EndDialog was called: the window must not show any more
  bool m_bControlInitialised = false;  // the sheet control's own WM_INITDIALOG has run
};
