// Stands in for PKR.exe and Notepad.exe in the Open tests: records the command line it was
// started with, as UTF-16, in command_line.txt beside itself, and ends.
#include <windows.h>

#include <string>

#include "module_file_name.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  const std::wstring self = vorlix::win::ModuleFileName();
  const std::wstring folder = self.substr(0, self.find_last_of(L'\\') + 1);
  const std::wstring partial = folder + L"command_line.tmp";
  const std::wstring record = folder + L"command_line.txt";

  const wchar_t* commandLine = ::GetCommandLineW();
  const HANDLE file = ::CreateFileW(partial.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return 1;
  DWORD written = 0;
  const BOOL ok = ::WriteFile(file, commandLine, static_cast<DWORD>(lstrlenW(commandLine) * sizeof(wchar_t)), &written, nullptr);
  ::CloseHandle(file);
  // Renamed only when complete, so the test never reads half a record.
  return ok && ::MoveFileExW(partial.c_str(), record.c_str(), MOVEFILE_REPLACE_EXISTING) ? 0 : 1;
}
