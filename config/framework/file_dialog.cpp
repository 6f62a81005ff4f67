#include "file_dialog.h"

#include <commdlg.h>

#include <algorithm>
#include <vector>

#include "modal_owner.h"

namespace {

// The dialog's file-name buffer: room for a long path.
constexpr std::size_t kFileBufferChars = 32768;

}  // namespace

CFileDialog::CFileDialog(BOOL openFileDialog, LPCWSTR defaultExtension, LPCWSTR fileName, DWORD flags,
                         LPCWSTR filter, CWnd* parent)
    : m_bOpenFileDialog(openFileDialog),
      m_strDefaultExtension(defaultExtension != nullptr ? defaultExtension : L""),
      m_strFile(fileName != nullptr ? fileName : L""),
      m_strFilter(filter != nullptr ? filter : L""),
      m_dwFlags(flags),
      m_pParentWnd(parent) {
  std::replace(m_strFilter.begin(), m_strFilter.end(), L'|', L'\0');
}

INT_PTR CFileDialog::DoModal() {
  std::vector<wchar_t> file(kFileBufferChars, L'\0');
  std::copy_n(m_strFile.begin(), std::min(m_strFile.size(), file.size() - 1), file.begin());

  OPENFILENAMEW ofn{};
  ofn.lStructSize = sizeof(ofn);
  ofn.hwndOwner = AfxGetModalOwner(m_pParentWnd);
  ofn.lpstrFilter = m_strFilter.empty() ? nullptr : m_strFilter.c_str();
  ofn.nFilterIndex = 1;
  ofn.lpstrFile = file.data();
  ofn.nMaxFile = static_cast<DWORD>(file.size());
  ofn.lpstrDefExt = m_strDefaultExtension.empty() ? nullptr : m_strDefaultExtension.c_str();
  ofn.Flags = m_dwFlags | OFN_EXPLORER | OFN_ENABLESIZING;

  const BOOL chosen = m_bOpenFileDialog ? ::GetOpenFileNameW(&ofn) : ::GetSaveFileNameW(&ofn);
  if (!chosen) return IDCANCEL;
  m_strFile = file.data();
  return IDOK;
}
