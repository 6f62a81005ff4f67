#include "registry_list_page.h"

#include <cwchar>

#include "cfg_app.h"
#include "data_exchange.h"
#include "dialog_controls.h"
#include "mfc_generic_exception.h"
#include "registry_key_value_store.h"
#include "resource.h"
#include "settings_key.h"
#include "settings_reload.h"

namespace {

// The list keeps its scroll position and repaints only what the page invalidates itself.
constexpr DWORD kItemCountFlags = LVSICF_NOINVALIDATEALL | LVSICF_NOSCROLL;

}  // namespace

void ThrowListMessage(UINT messageId) { throw MfcGenericException(messageId); }

CRegistryListPage::CRegistryListPage(const ListPageLayout& layout)
    : CPropertyPage(layout.templateId),
      m_layout(layout),
      m_messageMap{
          OnCommand<&CRegistryListPage::OnAdd>(layout.addId),
          OnCommand<&CRegistryListPage::OnDelete>(layout.deleteId),
          OnCommand<&CRegistryListPage::OnEdit>(layout.editId),
          OnNotify<&CRegistryListPage::OnDblClk>(layout.listId, NM_DBLCLK),
          OnNotify<&CRegistryListPage::OnItemChanged>(layout.listId, LVN_ITEMCHANGED),
          OnNotify<&CRegistryListPage::OnGetDispInfo>(layout.listId, LVN_GETDISPINFOW),
          OnNotify<&CRegistryListPage::OnGetInfoTip>(layout.listId, LVN_GETINFOTIPW),
          OnWmHelp<&CRegistryListPage::OnHelpInfo>(),
          OnSignal<&CRegistryListPage::OnSettingsReload>(WM_SETTINGS_RELOAD),
      } {}

bool CRegistryListPage::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  return DispatchMessageMap(m_messageMap, *this, message, wParam, lParam, result) ||
         CPropertyPage::OnWndMsg(message, wParam, lParam, result);
}

void CRegistryListPage::DoDataExchange(CDataExchange* dx) {
  DDX_Control(dx, static_cast<int>(m_layout.listId), m_list);
  DDX_Control(dx, static_cast<int>(m_layout.addId), m_btnAdd);
  DDX_Control(dx, static_cast<int>(m_layout.deleteId), m_btnDelete);
  DDX_Control(dx, static_cast<int>(m_layout.editId), m_btnEdit);
}

BOOL CRegistryListPage::OnInitDialog() {
  OpenKeys();
  CPropertyPage::OnInitDialog();
  // Long names and paths are cut short in their columns, more so at higher scales: a cell cut
  // short shows its whole text when pointed at, and a row its name and path together.
  constexpr DWORD kTipStyles = LVS_EX_LABELTIP | LVS_EX_INFOTIP;
  m_list.SendMessage(LVM_SETEXTENDEDLISTVIEWSTYLE, kTipStyles, kTipStyles);
  SetupColumns();
  LoadList();
  UpdateButtons();
  return TRUE;
}

// Opened into locals and kept only together: the page holds both keys or neither, so a failed open
// leaves nothing open behind the error it reports.
void CRegistryListPage::OpenKeys() {
  vorlix::win::UniqueKey settings;
  vorlix::win::UniqueKey list;
  LONG status = OpenSettingsKey(settings);
  if (status == ERROR_SUCCESS) {
    status = ::RegCreateKeyExW(settings.get(), m_layout.subkey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                               nullptr, list.put(), nullptr);
  }
  if (status != ERROR_SUCCESS) throw MfcGenericException(IDS_ERR_OPEN_KEY);
  m_hKey = std::move(settings);
  m_hKeyList = std::move(list);
}

void CRegistryListPage::LoadList() {
  vorlix::cfg::RegistryKeyValueStore key(m_hKeyList.get());
  LoadEntries(key);
  SetListCount();
}

void CRegistryListPage::SetListCount() { m_list.SetItemCountEx(static_cast<int>(EntryCount()), kItemCountFlags); }

void CRegistryListPage::OnOK() {
  CPropertyPage::OnOK();
  vorlix::cfg::RegistryKeyValueStore key(m_hKeyList.get());
  if (!SaveEntries(key).saved) throw MfcGenericException(IDS_ERR_SAVE_VALUE);
}

BOOL CRegistryListPage::OnApply() {
  CPropertyPage::OnApply();
  SetModified(FALSE);
  return TRUE;
}

// The restore run has replaced the settings: what the page holds is stale, edits included.
LRESULT CRegistryListPage::OnSettingsReload() {
  m_hKeyList.reset();
  m_hKey.reset();
  OpenKeys();
  ClearEntries();
  SetListCount();
  LoadList();
  UpdateButtons();
  SetModified(FALSE);
  return 0;
}

void CRegistryListPage::UpdateButtons() {
  CWnd* const buttons[] = {&m_btnDelete, &m_btnEdit};
  EnableControls(buttons, 2, m_list.GetSelectedIndex() >= 0, *this, &m_list);
}

std::optional<std::size_t> CRegistryListPage::SelectedEntry() const {
  const int index = m_list.GetSelectedIndex();
  if (index < 0 || static_cast<std::size_t>(index) >= EntryCount()) return std::nullopt;
  return static_cast<std::size_t>(index);
}

void CRegistryListPage::OnAdd() {
  AddFromDialog();
  UpdateButtons();
}

void CRegistryListPage::OnEdit() {
  const std::optional<std::size_t> index = SelectedEntry();
  if (!index) {
    ::MessageBeep(0);
    return;
  }
  EditFromDialog(*index);
  UpdateButtons();
}

void CRegistryListPage::OnDelete() {
  const std::optional<std::size_t> index = SelectedEntry();
  if (!index) {
    ::MessageBeep(0);
    return;
  }
  RemoveEntry(static_cast<int>(*index));
  UpdateButtons();
}

void CRegistryListPage::OnDblClk(NMHDR*, LRESULT* result) {
  *result = 0;
  OnEdit();
}

void CRegistryListPage::OnItemChanged(NMHDR*, LRESULT* result) {
  *result = 0;
  UpdateButtons();
}

void CRegistryListPage::OnGetDispInfo(NMHDR* header, LRESULT* result) {
  *result = 0;
  auto& item = reinterpret_cast<NMLVDISPINFOW*>(header)->item;
  if (item.iItem < 0 || static_cast<std::size_t>(item.iItem) >= EntryCount()) return;
  if ((item.mask & LVIF_TEXT) == 0 || item.pszText == nullptr || item.cchTextMax <= 0) return;
  if (item.iSubItem != 0 && item.iSubItem != 1) return;
  const std::wstring text = GetCellText(static_cast<std::size_t>(item.iItem), item.iSubItem);
  const auto room = static_cast<std::size_t>(item.cchTextMax - 1);
  std::wcsncpy(item.pszText, text.c_str(), room);
  item.pszText[room] = L'\0';
}

void CRegistryListPage::OnGetInfoTip(NMHDR* header, LRESULT* result) {
  *result = 0;
  auto& tip = *reinterpret_cast<NMLVGETINFOTIPW*>(header);
  if (tip.iItem < 0 || static_cast<std::size_t>(tip.iItem) >= EntryCount()) return;
  if (tip.pszText == nullptr || tip.cchTextMax <= 0) return;
  const auto index = static_cast<std::size_t>(tip.iItem);
  std::wstring text = GetCellText(index, 0);
  const std::wstring second = GetCellText(index, 1);
  if (!second.empty()) text += L"\n" + second;
  const auto room = static_cast<std::size_t>(tip.cchTextMax - 1);
  std::wcsncpy(tip.pszText, text.c_str(), room);
  tip.pszText[room] = L'\0';
}

BOOL CRegistryListPage::OnHelpInfo(HELPINFO* helpInfo) {
  const auto* app = static_cast<const CCfgApp*>(AfxGetApp());
  return app != nullptr ? app->ShowControlHelp(helpInfo, m_layout.helpTable) : TRUE;
}

void CRegistryListPage::ShowInserted(std::size_t index) {
  const int item = static_cast<int>(index);
  SetListCount();
  m_list.RedrawItem(item, true);
  m_list.SelectOnly(item, true);
  SetModified(TRUE);
}

void CRegistryListPage::ShowChanged(std::size_t oldIndex, const vorlix::cfg::ChangeResult& change) {
  if (change.kind == vorlix::cfg::ChangeResult::Kind::replacedInPlace) {
    m_list.RedrawItem(static_cast<int>(oldIndex), false);
    SetModified(TRUE);
    return;
  }
  // Moved: the old place empties from there down, then the entry shows as added.
  m_list.RedrawItem(static_cast<int>(oldIndex), true);
  SetListCount();
  ShowInserted(change.index);
}

void CRegistryListPage::RemoveEntry(int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= EntryCount()) return;
  m_list.RedrawItem(index, true);
  EraseEntry(static_cast<std::size_t>(index));
  SetListCount();
  SetModified(TRUE);
}
