#include "property_page.h"

#include "dispatch_guard.h"
#include "framework_ids.h"
#include "string_resource.h"

CPropertyPage::CPropertyPage(UINT templateId, UINT captionId) : CDialog(templateId), m_nIDCaption(captionId) {}

void CPropertyPage::SetModified(BOOL changed) const {
  const HWND sheet = GetParent();
  if (sheet == nullptr) return;
  ::SendMessageW(sheet, changed ? PSM_CHANGED : PSM_UNCHANGED, reinterpret_cast<WPARAM>(m_hWnd), 0);
}

PROPSHEETPAGEW CPropertyPage::BuildPropSheetPage(bool hasHelp) {
  PROPSHEETPAGEW page{};
  page.dwSize = sizeof(page);
  page.dwFlags = hasHelp ? PSP_HASHELP : 0;
  page.hInstance = AfxGetResourceHandle();
  page.pszTemplate = MAKEINTRESOURCEW(m_nIDTemplate);
  page.pfnDlgProc = &CPropertyPage::PageProc;
  page.lParam = reinterpret_cast<LPARAM>(this);
  if (m_nIDCaption != 0) {
    m_strCaption = LoadResourceString(m_nIDCaption);
    page.dwFlags |= PSP_USETITLE;
    page.pszTitle = m_strCaption.c_str();
  }
  return page;
}

BOOL CPropertyPage::PreTranslateMessage(MSG* /*msg*/) {
  // The sheet does the keyboard navigation of its pages.
  return FALSE;
}

BOOL CPropertyPage::OnSetActive() {
  // The first activation follows OnInitDialog, which has just filled the controls.
  if (m_bFirstSetActive) {
    m_bFirstSetActive = false;
  } else {
    UpdateData(FALSE);
  }
  return TRUE;
}

BOOL CPropertyPage::OnKillActive() { return UpdateData(TRUE); }

BOOL CPropertyPage::OnApply() {
  OnOK();
  return TRUE;
}

void CPropertyPage::OnReset() { OnCancel(); }

BOOL CPropertyPage::OnQueryCancel() { return TRUE; }

// A page's OK and Cancel are the sheet's Apply and Cancel; nothing ends the page itself.
void CPropertyPage::OnOK() {}

void CPropertyPage::OnCancel() {}

// A save that fails is reported here, and for Apply the sheet hears that this page was not
// applied: it then leaves the Apply button enabled, the page stays modified and can be applied
// again, and closing the sheet asks before the edits are lost. OK closes the sheet all the same.
LRESULT CPropertyPage::AnswerApply(bool sheetCloses) {
  BOOL applied = FALSE;
  const bool failed = !RunReportingErrors([&] { applied = OnApply(); });
  if (failed) return sheetCloses ? PSNRET_NOERROR : PSNRET_INVALID_NOCHANGEPAGE;
  return applied ? PSNRET_NOERROR : PSNRET_INVALID_NOCHANGEPAGE;
}

bool CPropertyPage::OnSheetNotify(const NMHDR& header, LRESULT& result) {
  switch (header.code) {
    case PSN_SETACTIVE:
      result = OnSetActive() ? 0 : -1;
      return true;
    case PSN_KILLACTIVE:
      result = OnKillActive() ? FALSE : TRUE;
      return true;
    case PSN_APPLY:
      result = AnswerApply(reinterpret_cast<const PSHNOTIFY&>(header).lParam != 0);
      return true;
    case PSN_RESET:
      OnReset();
      result = 0;
      return true;
    case PSN_QUERYCANCEL:
      result = OnQueryCancel() ? FALSE : TRUE;
      return true;
    case PSN_HELP:
      // The Help button asks the page; the sheet (and through it the application) has the command.
      ::SendMessageW(header.hwndFrom, WM_COMMAND, ID_HELP, 0);
      result = 0;
      return true;
    default:
      return false;
  }
}

bool CPropertyPage::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  if (message == WM_NOTIFY) {
    const auto& header = *reinterpret_cast<const NMHDR*>(lParam);
    if (header.hwndFrom == GetParent() && OnSheetNotify(header, result)) return true;
  }
  if (message == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) && lParam == 0) {
    // Enter and Escape in a page belong to the sheet's buttons.
    return false;
  }
  return CDialog::OnWndMsg(message, wParam, lParam, result);
}

INT_PTR CALLBACK CPropertyPage::PageProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept {
  if (message == WM_INITDIALOG) {
    const auto* page = reinterpret_cast<const PROPSHEETPAGEW*>(lParam);
    reinterpret_cast<CPropertyPage*>(page->lParam)->AttachToWindow(window);
  }
  return DispatchDialogMessage(static_cast<CPropertyPage*>(FromHandlePermanent(window)), window, message, wParam,
                               lParam);
}
