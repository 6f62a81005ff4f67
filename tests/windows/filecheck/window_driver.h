// Drives a check window living in the test's own thread: pumps its messages the way the
// program's loop does, types, drops files, clicks, and answers message boxes and beeps.
#pragma once

#include <windows.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "check_window.h"

namespace pkrverchk::test {

struct ShownMessage {
  std::wstring text;
  std::wstring title;
  UINT flags;
};

class WindowDriver {
 public:
  WindowDriver();
  ~WindowDriver();

  CheckWindow& window() { return *window_; }
  HWND Handle() const { return window_->Handle(); }
  HWND Control(int id) const { return ::GetDlgItem(Handle(), id); }
  std::wstring Text(int id) const;

  // Runs every pending message, as the program's loop would.
  void Pump();
  // Pumps for a while; timers fire meanwhile.
  void PumpFor(DWORD milliseconds);

  void Type(const std::wstring& text);
  void PressEnter();
  void Drop(const std::vector<std::filesystem::path>& files);
  void Click(int id);
  void DoubleClick(int id);

  bool InfoShowsApplies(int index);
  bool Enabled(int id) const { return ::IsWindowEnabled(Control(id)) != FALSE; }
  bool Checked(int id) const { return ::SendMessageW(Control(id), BM_GETCHECK, 0, 0) == BST_CHECKED; }

  // What the window asked for since the last call.
  std::vector<ShownMessage> TakeMessages();
  int TakeBeeps();
  // Whether the file-name box itself ever saw the Enter key.
  bool FileNameSawEnter() const;

 private:
  std::unique_ptr<CheckWindow> window_;
};

// A folder made for the test, with the stand-in program copied in as PKR.exe and Notepad.exe, and
// ProgramFiles and WinDir pointing at it while the object lives.
class StandInPrograms {
 public:
  explicit StandInPrograms(const std::filesystem::path& root);
  ~StandInPrograms();

  std::filesystem::path PackageProgram() const { return programFiles_ / L"PKR" / L"PKR.exe"; }
  std::filesystem::path Editor() const { return winDir_ / L"Notepad.exe"; }
  // The command line the program recorded, or empty when it did not run within the time.
  static std::wstring WaitForCommandLine(const std::filesystem::path& program, WindowDriver& driver);

 private:
  std::filesystem::path programFiles_;
  std::filesystem::path winDir_;
  std::wstring savedProgramFiles_;
  std::wstring savedWinDir_;
};

}  // namespace pkrverchk::test
