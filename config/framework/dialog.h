// CDialog: a modal dialog from a resource template, with its data exchange.
#pragma once

#include <windows.h>

#include "wnd.h"

class CDialog : public CWnd {
 public:
  explicit CDialog(UINT templateId, CWnd* parent = nullptr);

  // Runs the dialog in the framework's own modal loop, so that PreTranslateMessage of the
  // application and of the dialog sees every message of the thread while it is up. Returns the
  // result of EndDialog, or -1 when the dialog could not be created.
  virtual INT_PTR DoModal();
  // Ends a modal run with `result` once the current message is handled.
  void EndDialog(int result);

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

  UINT m_nIDTemplate;
  CWnd* m_pParentWnd;

  // The body shared by the dialog procedures of dialogs and pages, once `self` is known.
  static INT_PTR DispatchDialogMessage(CDialog* self, HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept;

 private:
  void RunModalLoop();
  bool PreTranslateModalMessage(MSG& msg);

  bool m_bModal = false;      // DoModal created the window: EndDialog ends the loop
  bool m_bEndModal = false;   // EndDialog was called during the run
  INT_PTR m_nModalResult = -1;

  static INT_PTR CALLBACK DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept;
};

// The help context of a dialog resource: HID_BASE_RESOURCE + its id.
inline constexpr DWORD kHelpBaseResource = 0x20000;
