#include "property_sheet.h"

#include <commctrl.h>

#include <iterator>
#include <string_view>
#include <utility>

#include "framework_ids.h"
#include "property_page.h"
#include "string_resource.h"
#include "unique_handle.h"
#include "win_app.h"

namespace {

constexpr std::wstring_view kDialogClassName = L"#32770";

// The sheet whose window the creation hook is waiting for (one user-interface thread).
CPropertySheet* g_pSheetBeingCreated = nullptr;

// PropertySheetW's template, in either of its two forms.
struct DialogTemplateExHead {
  WORD dlgVer;
  WORD signature;
  DWORD helpID;
  DWORD exStyle;
  DWORD style;
};

void RemoveContextHelp(void* templateData) {
  auto* head = static_cast<DialogTemplateExHead*>(templateData);
  if (head->dlgVer == 1 && head->signature == 0xFFFF) {
    head->style &= ~static_cast<DWORD>(DS_CONTEXTHELP);
    head->exStyle &= ~static_cast<DWORD>(WS_EX_CONTEXTHELP);
  } else {
    auto* plain = static_cast<DLGTEMPLATE*>(templateData);
    plain->style &= ~static_cast<DWORD>(DS_CONTEXTHELP);
    plain->dwExtendedStyle &= ~static_cast<DWORD>(WS_EX_CONTEXTHELP);
  }
}

// The sheet's frame is a dialog; any other top-level window that the thread creates first (a
// tooltip, an IME window) is not it.
bool IsDialogClassWindow(HWND window) {
  wchar_t className[16] = {};
  return ::GetClassNameW(window, className, static_cast<int>(std::size(className))) > 0 &&
         std::wstring_view(className) == kDialogClassName;
}

}  // namespace

CPropertySheet::CPropertySheet(UINT captionId, CWnd* parent, UINT selectPage)
    : m_strCaption(LoadResourceString(captionId)), m_pParentWnd(parent), m_nStartPage(selectPage) {}

void CPropertySheet::AddPage(CPropertyPage* page) { m_pages.push_back(page); }

CPropertyPage* CPropertySheet::GetPage(int index) const {
  return index >= 0 && index < GetPageCount() ? m_pages[static_cast<std::size_t>(index)] : nullptr;
}

CPropertyPage* CPropertySheet::GetActivePage() const {
  if (m_hWnd == nullptr) return GetPage(static_cast<int>(m_nStartPage));
  const auto pageWindow = reinterpret_cast<HWND>(SendMessage(PSM_GETCURRENTPAGEHWND));
  return static_cast<CPropertyPage*>(FromHandlePermanent(pageWindow));
}

INT_PTR CPropertySheet::DoModal() {
  const CWinApp* app = AfxGetApp();
  const bool hasHelp = app != nullptr && app->HandlesCommand(ID_HELP);

  std::vector<PROPSHEETPAGEW> pages;
  pages.reserve(m_pages.size());
  for (CPropertyPage* page : m_pages) pages.push_back(page->BuildPropSheetPage(hasHelp));

  PROPSHEETHEADERW header{};
  header.dwSize = sizeof(header);
  header.dwFlags = PSH_PROPSHEETPAGE | PSH_USECALLBACK | (hasHelp ? PSH_HASHELP : 0);
  header.hwndParent = m_pParentWnd != nullptr ? m_pParentWnd->m_hWnd : nullptr;
  header.hInstance = AfxGetResourceHandle();
  header.pszCaption = m_strCaption.c_str();
  header.nPages = static_cast<UINT>(pages.size());
  header.nStartPage = m_nStartPage;
  header.ppsp = pages.data();
  header.pfnCallback = &CPropertySheet::SheetCallback;

  m_nModalResult = 0;
  m_bEnded = false;
  m_bControlInitialised = false;
  // The sheet's window is subclassed as it is created, before its WM_INITDIALOG.
  g_pSheetBeingCreated = this;
  INT_PTR shown = -1;
  {
    const vorlix::win::UniqueHook creationHook(
        ::SetWindowsHookExW(WH_CBT, &CPropertySheet::CreationHook, nullptr, ::GetCurrentThreadId()));
    shown = ::PropertySheetW(&header);
  }
  g_pSheetBeingCreated = nullptr;

  if (m_bEnded) return m_nModalResult;
  if (shown < 0) return -1;
  return shown > 0 ? IDOK : IDCANCEL;
}

void CPropertySheet::EndDialog(int result) {
  m_nModalResult = result;
  m_bEnded = true;
  if (m_bControlInitialised) {
    // The sheet control runs its own loop, which ends only through its buttons: press its Cancel
    // past this object's handlers (nothing is asked, nothing applied).
    ::CallWindowProcW(m_pfnSuper, m_hWnd, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    return;
  }
  ::EndDialog(m_hWnd, result);
  ::ShowWindow(m_hWnd, SW_HIDE);
}

DWORD CPropertySheet::GetHelpContext() const {
  const CPropertyPage* page = GetActivePage();
  return page != nullptr ? page->GetHelpContext() : 0;
}

BOOL CPropertySheet::PreTranslateMessage(MSG* msg) {
  if (msg->message < WM_KEYFIRST || msg->message > WM_KEYLAST) return FALSE;
  return static_cast<BOOL>(SendMessage(PSM_ISDIALOGMESSAGE, 0, reinterpret_cast<LPARAM>(msg)));
}

BOOL CPropertySheet::OnInitDialog() {
  const BOOL result = static_cast<BOOL>(Default());
  m_bControlInitialised = true;
  return result;
}

void CPropertySheet::OnClose() {
  // The sheet control's Close is its Cancel; a page may still refuse it (PSN_QUERYCANCEL).
  ::CallWindowProcW(m_pfnSuper, m_hWnd, WM_CLOSE, 0, 0);
}

void CPropertySheet::OnSysCommand(UINT id, LPARAM lParam) {
  if ((id & 0xFFF0) == SC_CLOSE) {
    OnClose();
    return;
  }
  ::CallWindowProcW(m_pfnSuper, m_hWnd, WM_SYSCOMMAND, id, lParam);
}

const MessageMapEntry CPropertySheet::kMessageMap[] = {
    OnSignal<&CPropertySheet::OnInitDialog>(WM_INITDIALOG),
    OnWmClose<&CPropertySheet::OnClose>(),
    OnWmSysCommand<&CPropertySheet::OnSysCommand>(),
};

bool CPropertySheet::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  if (message == WM_WINDOWPOSCHANGING && m_bEnded) {
    // Ended while its window was being created: the dialog manager would still show the sheet
    // after WM_INITDIALOG, since its template is visible.
    reinterpret_cast<WINDOWPOS*>(lParam)->flags &= ~static_cast<UINT>(SWP_SHOWWINDOW);
  }
  return DispatchMessageMap(kMessageMap, *this, message, wParam, lParam, result) ||
         CWnd::OnWndMsg(message, wParam, lParam, result);
}

int CALLBACK CPropertySheet::SheetCallback(HWND /*window*/, UINT message, LPARAM lParam) noexcept {
  // The framework's sheets have no context-help button of their own; a sheet that wants one adds
  // it once its window exists.
  if (message == PSCB_PRECREATE && lParam != 0) RemoveContextHelp(reinterpret_cast<void*>(lParam));
  return 0;
}

LRESULT CALLBACK CPropertySheet::CreationHook(int code, WPARAM wParam, LPARAM lParam) noexcept {
  if (code == HCBT_CREATEWND && g_pSheetBeingCreated != nullptr) {
    const auto* create = reinterpret_cast<const CBT_CREATEWNDW*>(lParam);
    const auto window = reinterpret_cast<HWND>(wParam);
    if ((create->lpcs->style & WS_CHILD) == 0 && IsDialogClassWindow(window)) {
      CPropertySheet* sheet = std::exchange(g_pSheetBeingCreated, nullptr);
      sheet->AttachToWindow(window);
      sheet->InstallSubclass();
    }
  }
  return ::CallNextHookEx(nullptr, code, wParam, lParam);
}
