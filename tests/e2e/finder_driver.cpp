// The Add/Edit window class rule dialog on its own, for picking with the real mouse: it logs where
// its finder icon is, then every change of its pick state and name, one line each:
//   finder X Y       the icon's centre in screen coordinates
//   ready
//   picking NAME     a pick runs and the edit shows NAME
//   idle NAME        no pick runs
// Usage: finder_driver LOGFILE. The dialog opens for Edit with the name "Old"; closing it ends the
// program, with 0 after OK and 1 otherwise.
#include <windows.h>

#include <string>

#include "add_wnd_class.h"
#include "resource.h"
#include "unique_handle.h"

namespace {

constexpr UINT kPollMs = 20;
// Beside the fixture program's main window, which ends at x = 920.
constexpr int kDialogX = 940;
constexpr int kDialogY = 40;

vorlix::win::UniqueFile logFile;
CAddWndClass* dialog = nullptr;
bool announced = false;
std::wstring lastLine;

void Log(const std::wstring& line) {
  const std::wstring text = line + L"\n";
  const int bytes = ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<std::size_t>(bytes), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), utf8.data(), bytes, nullptr, nullptr);
  DWORD written = 0;
  ::WriteFile(logFile.get(), utf8.data(), static_cast<DWORD>(utf8.size()), &written, nullptr);
}

std::wstring EditText(HWND window) {
  const HWND edit = ::GetDlgItem(window, IDC_CLASSNAME);
  std::wstring text(static_cast<std::size_t>(::GetWindowTextLengthW(edit)) + 1, L'\0');
  text.resize(static_cast<std::size_t>(::GetWindowTextW(edit, text.data(), static_cast<int>(text.size()))));
  return text;
}

// Runs inside the dialog's modal loop.
void CALLBACK OnPoll(HWND, UINT, UINT_PTR, DWORD) {
  const HWND window = dialog->m_hWnd;
  if (window == nullptr) return;
  if (!announced) {
    announced = true;
    ::SetWindowPos(window, nullptr, kDialogX, kDialogY, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    RECT icon{};
    ::GetWindowRect(::GetDlgItem(window, IDC_FINDER), &icon);
    Log(L"finder " + std::to_wstring((icon.left + icon.right) / 2) + L" " + std::to_wstring((icon.top + icon.bottom) / 2));
    Log(L"ready");
  }
  const std::wstring line = (::GetCapture() == window ? L"picking " : L"idle ") + EditText(window);
  if (line != lastLine) Log(line);
  lastLine = line;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR commandLineTail, int) {
  if (commandLineTail == nullptr || *commandLineTail == L'\0') return 2;
  logFile.reset(::CreateFileW(commandLineTail, GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!logFile) return 2;
  CAddWndClass picker(IDS_TITLE_EDIT, L"Old", 0x10000);
  dialog = &picker;
  ::SetTimer(nullptr, 0, kPollMs, &OnPoll);
  return picker.DoModal() == IDOK ? 0 : 1;
}
