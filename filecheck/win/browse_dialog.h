// The open-file dialog of Browse. It keeps the last chosen name and opens showing it.
#pragma once

#include <windows.h>
#include <commdlg.h>

#include <string>
#include <vector>

namespace pkrverchk {

struct BrowseOutcome {
  enum class Kind { Chosen, Cancelled, Failed } kind = Kind::Cancelled;
  std::wstring path;
  DWORD dialogError = 0;  // CommDlgExtendedError when Failed
};

class BrowseDialog {
 public:
  using ShowFunction = BOOL(WINAPI*)(LPOPENFILENAMEW);

  BrowseDialog();
  BrowseOutcome Show(HWND owner);

  // Tests look at the dialog's settings and answer in its place; null restores the system's.
  static void SetShowFunction(ShowFunction function);

 private:
  std::vector<wchar_t> fileName_;
};

}  // namespace pkrverchk
