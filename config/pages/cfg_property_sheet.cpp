#include "cfg_property_sheet.h"

#include <commctrl.h>

#include <array>

#include "apply_mnemonic.h"
#include "dpi_scale.h"
#include "message_box.h"
#include "property_page.h"
#include "resource.h"
#include "service_restart.h"
#include "settings_reload.h"
#include "string_resource.h"
#include "wait_cursor.h"
#include "window_text.h"

namespace {

// The caption's icons, at 100 %.
constexpr int kSmallIconSize = 16;
constexpr int kLargeIconSize = 32;

// Ends the sheet unless dismissed: a failure while the window is set up leaves no usable sheet.
class EndUnlessInitialised {
 public:
  explicit EndUnlessInitialised(CPropertySheet& sheet) : m_sheet(sheet) {}
  EndUnlessInitialised(const EndUnlessInitialised&) = delete;
  EndUnlessInitialised& operator=(const EndUnlessInitialised&) = delete;
  ~EndUnlessInitialised() {
    if (m_armed) m_sheet.EndDialog(IDCANCEL);
  }
  void Dismiss() { m_armed = false; }

 private:
  CPropertySheet& m_sheet;
  bool m_armed = true;
};

}  // namespace

const MessageMapEntry CCfgPropertySheet::kMessageMap[] = {
    OnSignal<&CCfgPropertySheet::OnApplyMessage>(PSM_APPLY),
    OnCommand<&CCfgPropertySheet::OnOK>(IDOK),
    OnCommand<&CCfgPropertySheet::OnCancel>(IDCANCEL),
    OnCommand<&CCfgPropertySheet::OnApplyNow>(ID_APPLY_NOW),
    OnWmClose<&CCfgPropertySheet::OnClose>(),
    OnWmSysCommand<&CCfgPropertySheet::OnSysCommand>(),
    OnSignal<&CCfgPropertySheet::OnSettingsReload>(WM_SETTINGS_RELOAD),
    OnWmQueryEndSession<&CCfgPropertySheet::OnQueryEndSession>(),
    OnWmDpiChanged<&CCfgPropertySheet::OnDpiChanged>(),
};

CCfgPropertySheet::CCfgPropertySheet(UINT captionId, CWnd* parent, UINT selectPage)
    : CPropertySheet(captionId, parent, selectPage),
      m_hIconSmall(LoadIconAtDpi(IDR_MAINFRAME, kSmallIconSize, vorlix::win::kBaseDpi)),
      m_hIconLarge(LoadIconAtDpi(IDR_MAINFRAME, kLargeIconSize, vorlix::win::kBaseDpi)) {
  AddPage(&m_pageOptions);
  AddPage(&m_pageClasses);
  AddPage(&m_pagePrograms);
}

CCfgPropertySheet::~CCfgPropertySheet() {
  // The single-instance claim goes first, then the icons; the pages go with the members.
  m_pInstanceGuard.reset();
  m_hIconSmall.reset();
  m_hIconLarge.reset();
}

bool CCfgPropertySheet::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  return DispatchMessageMap(kMessageMap, *this, message, wParam, lParam, result) ||
         CPropertySheet::OnWndMsg(message, wParam, lParam, result);
}

BOOL CCfgPropertySheet::OnInitDialog() {
  EndUnlessInitialised endOnFailure(*this);
  m_pInstanceGuard = std::make_unique<CInstanceGuard>(LoadResourceString(IDS_SINGLE_INSTANCE_ID).c_str(), m_hWnd);
  // Activating the previous instance fails too when its lock is held past the guard's wait.
  const bool previous = m_pInstanceGuard->ActivatePrevious();
  endOnFailure.Dismiss();
  if (previous) {
    EndDialog(IDCANCEL);
    return FALSE;
  }

  CPropertySheet::OnInitDialog();

  SendMessage(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(m_hIconLarge.get()));
  SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(m_hIconSmall.get()));
  // The framework's sheet drops the caption's question mark; the pages answer WM_HELP.
  ModifyStyleEx(0, WS_EX_CONTEXTHELP);

  if (const HWND apply = GetDlgItem(ID_APPLY_NOW); apply != nullptr) {
    ::SetWindowTextW(apply, MoveMnemonicToY(vorlix::win::WindowText(apply)).c_str());
  }
  return TRUE;
}

bool CCfgPropertySheet::HasPendingChanges() const {
  const HWND apply = GetDlgItem(ID_APPLY_NOW);
  return apply != nullptr && ::IsWindowEnabled(apply);
}

bool CCfgPropertySheet::ConfirmDiscard() const {
  if (!HasPendingChanges()) return true;
  return AfxMessageBox(IDS_DISCARD_CHANGES, MB_OKCANCEL | MB_ICONEXCLAMATION) == IDOK;
}

void CCfgPropertySheet::RefreshService() {
  CWaitCursor wait;
  const ServiceOperations service = CurrentServiceOperations();
  if (service.isRunning()) {
    service.stop();
    service.start();
  }
}

LRESULT CCfgPropertySheet::OnApplyMessage() {
  const LRESULT result = Default();
  RefreshService();
  return result;
}

void CCfgPropertySheet::OnOK() {
  const bool pending = HasPendingChanges();
  Default();
  if (!pending) return;
  // A page that failed to save keeps itself modified, and so the Apply button enabled: then the
  // service keeps the settings it has.
  const bool closed = m_hWnd == nullptr || !::IsWindow(m_hWnd);
  if (closed || !HasPendingChanges()) RefreshService();
}

void CCfgPropertySheet::OnCancel() {
  if (!ConfirmDiscard()) return;
  Default();
}

void CCfgPropertySheet::OnApplyNow() {
  Default();
  RefreshService();
}

void CCfgPropertySheet::OnClose() {
  if (!ConfirmDiscard()) return;
  CPropertySheet::OnClose();
}

void CCfgPropertySheet::OnSysCommand(UINT commandId, LPARAM cursorPosition) {
  if ((commandId & 0xFFF0) == SC_CLOSE && !ConfirmDiscard()) return;
  CPropertySheet::OnSysCommand(commandId, cursorPosition);
}

LRESULT CCfgPropertySheet::OnSettingsReload() {
  for (int index = 0; index < GetPageCount(); ++index) {
    const CPropertyPage* page = GetPage(index);
    if (page != nullptr && page->m_hWnd != nullptr) ::SendMessageW(page->m_hWnd, WM_SETTINGS_RELOAD, 0, 0);
  }
  return 0;
}

BOOL CCfgPropertySheet::OnQueryEndSession() {
  if (!ConfirmDiscard()) return FALSE;
  return Default() != 0 ? TRUE : FALSE;
}

// Moved to a monitor of another scale: the system scales the sheet and its pages, not the icons
// the sheet loaded itself.
void CCfgPropertySheet::OnDpiChanged(UINT dpi, const RECT* /*suggested*/) {
  Default();
  vorlix::win::UniqueIcon small(LoadIconAtDpi(IDR_MAINFRAME, kSmallIconSize, dpi));
  vorlix::win::UniqueIcon large(LoadIconAtDpi(IDR_MAINFRAME, kLargeIconSize, dpi));
  // The window lets go of the old icons before they are destroyed.
  if (large) {
    SendMessage(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(large.get()));
    m_hIconLarge = std::move(large);
  }
  if (small) {
    SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small.get()));
    m_hIconSmall = std::move(small);
  }
}
