#include "list_page_test_support.h"

#include <commctrl.h>

#include "cfg_app.h"
#include "framework_ids.h"
#include "property_page.h"
#include "property_sheet.h"
#include "settings_schema.h"
#include "unique_handle.h"
#include "wide_text.h"

namespace {

const std::wstring kSettingsKeyPath = vorlix::win::Wide(vorlix::schema::kSettingsKey);
// The sheet's Apply button.
constexpr int kApplyButtonId = 12321;

HKEY CreateSubkey(const wchar_t* subkey) {
  HKEY key = nullptr;
  ::RegCreateKeyExW(HKEY_CURRENT_USER, (kSettingsKeyPath + L"\\" + subkey).c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                    nullptr, &key, nullptr);
  return key;
}

}  // namespace

void DeleteSettingsKey() { ::RegDeleteTreeW(HKEY_CURRENT_USER, kSettingsKeyPath.c_str()); ::RegDeleteKeyW(HKEY_CURRENT_USER, kSettingsKeyPath.c_str()); }

void WriteDword(const wchar_t* subkey, const std::wstring& name, DWORD data) {
  const HKEY key = CreateSubkey(subkey);
  ::RegSetValueExW(key, name.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&data), sizeof data);
  ::RegCloseKey(key);
}

void WriteString(const wchar_t* subkey, const std::wstring& name, const std::wstring& text) {
  const HKEY key = CreateSubkey(subkey);
  ::RegSetValueExW(key, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                   static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
  ::RegCloseKey(key);
}

std::map<std::wstring, StoredRegistryValue> ReadValues(const wchar_t* subkey) {
  std::map<std::wstring, StoredRegistryValue> values;
  HKEY key = nullptr;
  if (::RegOpenKeyExW(HKEY_CURRENT_USER, (kSettingsKeyPath + L"\\" + subkey).c_str(), 0, KEY_READ, &key) !=
      ERROR_SUCCESS) {
    return values;
  }
  for (DWORD index = 0;; ++index) {
    std::vector<wchar_t> name(32768);
    DWORD nameChars = static_cast<DWORD>(name.size());
    DWORD type = 0;
    std::vector<BYTE> data(4096);
    DWORD size = static_cast<DWORD>(data.size());
    if (::RegEnumValueW(key, index, name.data(), &nameChars, nullptr, &type, data.data(), &size) != ERROR_SUCCESS) break;
    data.resize(size);
    values[std::wstring(name.data(), nameChars)] = {type, data};
  }
  ::RegCloseKey(key);
  return values;
}

bool SettingsSubkeyExists(const wchar_t* subkey) {
  vorlix::win::UniqueKey key;
  return ::RegOpenKeyExW(HKEY_CURRENT_USER, (kSettingsKeyPath + L"\\" + subkey).c_str(), 0, KEY_READ, key.put()) ==
         ERROR_SUCCESS;
}

StoredRegistryValue Dword(DWORD data) {
  const auto* bytes = reinterpret_cast<const BYTE*>(&data);
  return {REG_DWORD, std::vector<BYTE>(bytes, bytes + sizeof data)};
}

std::vector<std::pair<std::wstring, std::wstring>> ListRows(HWND list) {
  std::vector<std::pair<std::wstring, std::wstring>> rows;
  const int count = static_cast<int>(::SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
  for (int row = 0; row < count; ++row) {
    std::wstring cells[2];
    for (int column = 0; column < 2; ++column) {
      wchar_t text[600] = {};
      LVITEMW item{};
      item.iSubItem = column;
      item.pszText = text;
      item.cchTextMax = 600;
      ::SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
      cells[column] = text;
    }
    rows.emplace_back(cells[0], cells[1]);
  }
  return rows;
}

int SelectedRow(HWND list) {
  if (::SendMessageW(list, LVM_GETSELECTEDCOUNT, 0, 0) != 1) return -1;
  return static_cast<int>(::SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
}

void SelectRow(HWND list, int row) {
  LVITEMW item{};
  item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
  item.state = LVIS_SELECTED | LVIS_FOCUSED;
  ::SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
}

void PostClick(HWND dialog, int id) {
  ::PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(dialog, id)));
}

HWND OpenDialogWith(int id) {
  return FindThreadWindow([id](HWND window) { return ::GetDlgItem(window, id) != nullptr; });
}

bool ApplyEnabled(HWND sheet) { return ::IsWindowEnabled(::GetDlgItem(sheet, kApplyButtonId)) != FALSE; }

void PressApply(HWND sheet) { ::SendMessageW(sheet, PSM_PRESSBUTTON, PSBTN_APPLYNOW, 0); }

void RunPageInSheet(CPropertyPage& page, std::vector<ModalStep> steps) {
  CPropertySheet sheet(AFX_IDS_APP_TITLE);
  sheet.AddPage(&page);
  const MainWindowDuring mainWindow(sheet);
  RunModalWithSteps([&] { return sheet.DoModal(); }, std::move(steps));
}
