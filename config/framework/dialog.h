// CDialog: a modal dialog from a resource template, with its data exchange.
#pragma once

#include <windows.h>

#include "wnd.h"

class CDialog : public CWnd {
 public:
  explicit CDialog(UINT templateId, CWnd* parent = nullptr);

  // Runs the dialog; the result of EndDialog, or -1 when the dialog could not be created.
  virtual INT_PTR DoModal();
  void EndDialog(int result) const { ::EndDialog(m_hWnd, result); }

  // Moves values between controls and members; FALSE when a check failed (the user was told).
  BOOL UpdateData(BOOL saveAndValidate = TRUE);

  // The dialog's help topic: the framework's resource help base plus the template id.
  DWORD GetHelpContext() const override;
  BOOL PreTranslateMessage(MSG* msg) override;
  bool OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

  UINT m_nIDHelp;

 protected:
  virtual BOOL OnInitDialog();
  virtual void DoDataExchange(class CDataExchange* dx);
  virtual void OnOK();
  virtual void OnCancel();

  // The owner of a modal run: the given parent, else the program's main window.
  HWND OwnerForModal() const;

  UINT m_nIDTemplate;
  CWnd* m_pParentWnd;

  // The body shared by the dialog procedures of dialogs and pages, once `self` is known.
  static INT_PTR DispatchDialogMessage(CDialog* self, HWND window, UINT message, WPARAM wParam, LPARAM lParam);

 private:
  static INT_PTR CALLBACK DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
};

// The help context of a dialog resource: HID_BASE_RESOURCE + its id.
inline constexpr DWORD kHelpBaseResource = 0x20000;
