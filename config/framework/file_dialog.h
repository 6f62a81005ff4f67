// CFileDialog: the system's open-file dialog with a framework filter string
// ("Programs (*.exe)|*.exe|All Files (*.*)|*.*||").
#pragma once

#include <windows.h>
#include <commdlg.h>

#include <string>

class CWnd;

class CFileDialog {
 public:
  CFileDialog(BOOL openFileDialog, LPCWSTR defaultExtension = nullptr, LPCWSTR fileName = nullptr,
              DWORD flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, LPCWSTR filter = nullptr,
              CWnd* parent = nullptr);

  INT_PTR DoModal();
  std::wstring GetPathName() const { return m_strFile; }

 private:
  BOOL m_bOpenFileDialog;
  std::wstring m_strDefaultExtension;
  std::wstring m_strFile;
  std::wstring m_strFilter;  // '|' turned into the zero separators the system expects
  DWORD m_dwFlags;
  CWnd* m_pParentWnd;
};
