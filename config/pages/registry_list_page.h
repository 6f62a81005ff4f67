// The base of the two list pages: one subkey of the settings key shown as a sorted two-column
// virtual list with Add, Edit and Delete. Changes stay in memory until the sheet applies the page,
// which then makes the subkey's values equal to the list.
#pragma once

#include <windows.h>

#include <array>
#include <cstddef>
#include <optional>
#include <string>

#include "button.h"
#include "list_ctrl.h"
#include "popup_help.h"
#include "property_page.h"
#include "registry_value_store.h"
#include "sorted_entry_list.h"
#include "stored_values.h"
#include "unique_handle.h"

// What a list page names: its template, its controls, its subkey, its help and its messages.
struct ListPageLayout {
  UINT templateId;
  UINT listId;
  UINT addId;
  UINT deleteId;
  UINT editId;
  const wchar_t* subkey;
  const HelpIdPair* helpTable;
  UINT addDuplicateMessage;
  UINT changeDuplicateMessage;
};

class CRegistryListPage : public CPropertyPage {
 public:
  explicit CRegistryListPage(const ListPageLayout& layout);

  bool OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  BOOL OnApply() override;

  // Throws MfcGenericException 112 when the settings key or the subkey cannot be opened or created.
  void OpenKeys();
  void UpdateButtons();

  // What each page supplies.
  virtual void SetupColumns() = 0;
  virtual std::wstring GetCellText(std::size_t index, int column) const = 0;
  virtual std::size_t EntryCount() const = 0;
  virtual void LoadEntries(vorlix::cfg::RegistryValueStore& key) = 0;
  virtual vorlix::cfg::SaveResult SaveEntries(vorlix::cfg::RegistryValueStore& key) const = 0;
  virtual void ClearEntries() = 0;
  virtual void EraseEntry(std::size_t index) = 0;
  // Run the page's Add or Edit dialog and take its result into the list; nothing on Cancel.
  virtual void AddFromDialog() = 0;
  virtual void EditFromDialog(std::size_t index) = 0;

  // The list control's side of an insert, a change and a removal already made in the model.
  void ShowInserted(std::size_t index);
  void ShowChanged(std::size_t oldIndex, const vorlix::cfg::ChangeResult& change);
  void RemoveEntry(int index);
  void SetListCount();

  vorlix::win::UniqueKey m_hKey;
  vorlix::win::UniqueKey m_hKeyList;
  CListCtrl m_list;
  CButton m_btnAdd;
  CButton m_btnDelete;
  CButton m_btnEdit;
  const ListPageLayout m_layout;

 private:
  void OnAdd();
  void OnEdit();
  void OnDelete();
  void OnDblClk(NMHDR* header, LRESULT* result);
  void OnItemChanged(NMHDR* header, LRESULT* result);
  void OnGetDispInfo(NMHDR* header, LRESULT* result);
  void OnGetInfoTip(NMHDR* header, LRESULT* result);
  BOOL OnHelpInfo(HELPINFO* helpInfo);
  LRESULT OnSettingsReload();
  void LoadList();
  // The selected item when it names an entry.
  std::optional<std::size_t> SelectedEntry() const;

  std::array<MessageMapEntry, 9> m_messageMap;
};

// The page over a list model of the page's entry type; `Entry` is what its dialog gives back.
template <class List, class Entry>
class CSortedListPage : public CRegistryListPage {
 public:
  using CRegistryListPage::CRegistryListPage;

 protected:
  std::size_t EntryCount() const override { return m_entries.Count(); }
  void LoadEntries(vorlix::cfg::RegistryValueStore& key) override { m_entries.LoadFromKey(key); }
  vorlix::cfg::SaveResult SaveEntries(vorlix::cfg::RegistryValueStore& key) const override {
    return m_entries.SaveToKey(key);
  }
  void ClearEntries() override { m_entries.Clear(); }
  void EraseEntry(std::size_t index) override { m_entries.Erase(index); }

  // Throws the page's add-duplicate message when an equal entry is listed; the list is then unchanged.
  void AddEntry(Entry entry);
  // Throws the page's change-duplicate message when another entry is equal to the new one.
  void ChangeEntry(std::size_t index, Entry entry);

  List m_entries;
};

// Out of line, since they throw the program's error type.
void ThrowListMessage(UINT messageId);

template <class List, class Entry>
void CSortedListPage<List, Entry>::AddEntry(Entry entry) {
  const std::optional<std::size_t> index = m_entries.Insert(std::move(entry));
  if (!index) ThrowListMessage(m_layout.addDuplicateMessage);
  ShowInserted(*index);
}

template <class List, class Entry>
void CSortedListPage<List, Entry>::ChangeEntry(std::size_t index, Entry entry) {
  const vorlix::cfg::ChangeResult change = m_entries.Change(index, std::move(entry));
  if (change.kind == vorlix::cfg::ChangeResult::Kind::duplicate) ThrowListMessage(m_layout.changeDuplicateMessage);
  ShowChanged(index, change);
}
