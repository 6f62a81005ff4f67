// CPropertyPage: one page of a property sheet, from a resource template. The sheet control keeps
// the page's modified flag; SetModified reports it so that the Apply button follows.
#pragma once

#include <windows.h>
#include <prsht.h>

#include "dialog.h"

class CPropertyPage : public CDialog {
 public:
  // captionId 0 keeps the caption of the template as the tab text.
  explicit CPropertyPage(UINT templateId, UINT captionId = 0);

  void SetModified(BOOL changed = TRUE) const;

  // The page's entry for PropertySheetW (the sheet builds it before creating the window).
  PROPSHEETPAGEW BuildPropSheetPage(bool hasHelp);

  bool OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
  BOOL PreTranslateMessage(MSG* msg) override;

 protected:
  // The sheet's notifications, as the framework names them.
  virtual BOOL OnSetActive();
  virtual BOOL OnKillActive();
  virtual BOOL OnApply();
  virtual void OnReset();
  virtual BOOL OnQueryCancel();
  void OnOK() override;
  void OnCancel() override;

 private:
  bool OnSheetNotify(const NMHDR& header, LRESULT& result);
  LRESULT AnswerApply(bool sheetCloses);
  static INT_PTR CALLBACK PageProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept;

  UINT m_nIDCaption;
  std::wstring m_strCaption;
  bool m_bFirstSetActive = true;
};
