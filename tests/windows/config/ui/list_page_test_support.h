// Helpers of the list page and Add/Edit dialog tests: the settings key in Wine's registry, the rows
// a virtual list shows, and steps that answer the modal dialogs a page opens.
#pragma once

#include <windows.h>

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "ui_test_support.h"

struct StoredRegistryValue {
  DWORD type;
  std::vector<BYTE> data;
  friend bool operator==(const StoredRegistryValue&, const StoredRegistryValue&) = default;
};

// Removes HKCU\Software\Ostrel\Vorlix with everything below it.
void DeleteSettingsKey();
void WriteDword(const wchar_t* subkey, const std::wstring& name, DWORD data);
void WriteString(const wchar_t* subkey, const std::wstring& name, const std::wstring& text);
// Every value of the settings key's subkey, by name (names are read whole, however long).
std::map<std::wstring, StoredRegistryValue> ReadValues(const wchar_t* subkey);
bool SettingsSubkeyExists(const wchar_t* subkey);
StoredRegistryValue Dword(DWORD data);

// Each row's two cells as the list shows them.
std::vector<std::pair<std::wstring, std::wstring>> ListRows(HWND list);
int SelectedRow(HWND list);
void SelectRow(HWND list, int row);

// Posts a click on the control of `dialog`, so that a modal window it opens runs after the step.
void PostClick(HWND dialog, int id);
// The visible dialog of this thread that holds control `id` (an Add/Edit dialog), or nullptr.
HWND OpenDialogWith(int id);
bool ApplyEnabled(HWND sheet);

class CPropertyPage;
// Runs a sheet holding `page` alone, as the program's main window so that the dialogs the page
// opens are owned by it; each step gets the sheet's window.
void RunPageInSheet(CPropertyPage& page, std::vector<ModalStep> steps);
void PressApply(HWND sheet);
