#include "window_driver.h"

#include <commctrl.h>
#include <shlobj.h>

#include <cstring>
#include <fstream>
#include <iterator>

#include "check_message.h"
#include "control_ids.h"
#include "module_file_name.h"
#include "regional_settings.h"
#include "window_dc.h"
#include "window_text.h"

namespace pkrverchk::test {
namespace {

// Kept outside the class because the replacement functions below are plain function pointers and
// get no driver object.
std::vector<ShownMessage> g_messages;
int g_beeps = 0;
bool g_fileNameSawEnter = false;
constexpr UINT_PTR kEnterWatch = 1;

// Answers IDOK at once, so no modal box stops the test's thread.
int WINAPI RecordMessage(HWND, LPCWSTR text, LPCWSTR title, UINT flags) {
  g_messages.push_back({text, title, flags});
  return IDOK;
}

BOOL WINAPI CountBeep(UINT) {
  ++g_beeps;
  return TRUE;
}

// Enter may arrive as a key press or as the carriage return translated from it; either one counts.
// The message is passed on in both cases, so watching does not change how the box behaves.
LRESULT CALLBACK WatchEnter(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR) noexcept {
  if ((message == WM_KEYDOWN && wParam == VK_RETURN) || (message == WM_CHAR && wParam == L'\r')) {
    g_fileNameSawEnter = true;
  }
  return ::DefSubclassProc(window, message, wParam, lParam);
}

// The buffer has room for 32768 characters, the documented limit of a variable. The returned
// length excludes the terminator, and an unset variable returns 0, which gives an empty string.
std::wstring Environment(const wchar_t* name) {
  std::wstring value(32768, L'\0');
  value.resize(::GetEnvironmentVariableW(name, value.data(), static_cast<DWORD>(value.size())));
  return value;
}

std::filesystem::path StandInProgram() {
  return std::filesystem::path(vorlix::win::ModuleFileName()).parent_path() / L"pkrverchk_stand_in.exe";
}

}  // namespace

WindowDriver::WindowDriver() {
  g_messages.clear();
  g_beeps = 0;
  g_fileNameSawEnter = false;
  // Set before the window exists, so a message or beep during its creation is recorded too.
  SetMessageBoxFunction(&RecordMessage);
  SetBeepFunction(&CountBeep);
  window_ = CheckWindow::Create(::GetModuleHandleW(nullptr), RegionalSettings{}, false);
  if (window_) {
    ::ShowWindow(Handle(), SW_SHOWNORMAL);
    ::SetWindowSubclass(Control(ids::kFileName), &WatchEnter, kEnterWatch, 0);
    Pump();
  }
}

// The window goes first, while the recording functions are still in place; anything it shows on
// closing is recorded, not put on the screen.
WindowDriver::~WindowDriver() {
  if (window_) ::RemoveWindowSubclass(Control(ids::kFileName), &WatchEnter, kEnterWatch);
  window_.reset();
  SetMessageBoxFunction(nullptr);
  SetBeepFunction(nullptr);
}

std::wstring WindowDriver::Text(int id) const {
  return vorlix::win::WindowText(Control(id));
}

void WindowDriver::Pump() {
  MSG message;
  while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    // A message the window has consumed must be neither translated nor dispatched, or it would be
    // handled twice.
    if (window_ && window_->PreTranslateMessage(message)) continue;
    ::TranslateMessage(&message);
    ::DispatchMessageW(&message);
  }
}

void WindowDriver::PumpFor(DWORD milliseconds) {
  const ULONGLONG end = ::GetTickCount64() + milliseconds;
  // Each wait ends on new input or after 20 ms, so the deadline is checked regularly even when the
  // queue stays empty.
  while (::GetTickCount64() < end) {
    ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
    Pump();
  }
}

void WindowDriver::Type(const std::wstring& text) {
  const HWND edit = Control(ids::kFileName);
  ::SetFocus(edit);
  // Posted, not sent, so that each character passes through PreTranslateMessage in Pump.
  for (wchar_t c : text) ::PostMessageW(edit, WM_CHAR, c, 1);
  Pump();
}

void WindowDriver::PressEnter() {
  // Taken once, so the release goes to the window that got the press even when handling the press
  // moves the focus.
  const HWND focus = ::GetFocus() ? ::GetFocus() : Control(ids::kFileName);
  ::PostMessageW(focus, WM_KEYDOWN, VK_RETURN, 0x001C0001);
  Pump();
  ::PostMessageW(focus, WM_KEYUP, VK_RETURN, 0xC01C0001);
  Pump();
}

// Builds what the shell would deliver: a DROPFILES header, then the paths, each ended by a NUL,
// with one more NUL closing the list. For "a" and "b" the list is a, NUL, b, NUL, NUL: five
// characters, or 10 bytes after the header.
void WindowDriver::Drop(const std::vector<std::filesystem::path>& files) {
  std::wstring list;
  for (const auto& file : files) {
    list += file.wstring();
    list += L'\0';
  }
  list += L'\0';
  const std::size_t bytes = sizeof(DROPFILES) + list.size() * sizeof(wchar_t);
  // The receiver frees it with DragFinish, as it does a drop from the shell.
  const HGLOBAL memory = ::GlobalAlloc(GHND, bytes);
  auto* drop = static_cast<DROPFILES*>(::GlobalLock(memory));
  // The offset of the list from the start of the block, here directly behind the header.
  drop->pFiles = sizeof(DROPFILES);
  drop->fWide = TRUE;
  std::memcpy(reinterpret_cast<char*>(drop) + sizeof(DROPFILES), list.data(), list.size() * sizeof(wchar_t));
  ::GlobalUnlock(memory);
  ::PostMessageW(Handle(), WM_DROPFILES, reinterpret_cast<WPARAM>(memory), 0);
  Pump();
}

void WindowDriver::Click(int id) {
  ::SendMessageW(Control(id), BM_CLICK, 0, 0);
  Pump();
}

// Windows delivers a double click as press, release, double-click message, release; the control
// gets the same four in that order.
void WindowDriver::DoubleClick(int id) {
  const HWND control = Control(id);
  ::SendMessageW(control, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
  ::SendMessageW(control, WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
  ::SendMessageW(control, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(2, 2));
  ::SendMessageW(control, WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
  Pump();
}

// The background the window gives the box when it paints: the window colour when it applies.
bool WindowDriver::InfoShowsApplies(int index) {
  const HWND box = Control(ids::kInfoFirst + index);
  const vorlix::win::WindowDC dc(box);
  const auto brush = reinterpret_cast<HBRUSH>(
      ::SendMessageW(Handle(), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc.get()), reinterpret_cast<LPARAM>(box)));
  // The system keeps one shared brush for each system colour, so comparing handles is enough.
  return brush == ::GetSysColorBrush(COLOR_WINDOW);
}

// Taking also empties the record, so the next call reports just what came later.
std::vector<ShownMessage> WindowDriver::TakeMessages() { return std::exchange(g_messages, {}); }
int WindowDriver::TakeBeeps() { return std::exchange(g_beeps, 0); }
bool WindowDriver::FileNameSawEnter() const { return g_fileNameSawEnter; }

// The old values are read in the initialiser list, before the body overwrites the variables.
StandInPrograms::StandInPrograms(const std::filesystem::path& root)
    : programFiles_(root / L"Program Files"), winDir_(root / L"Windows"),
      savedProgramFiles_(Environment(L"ProgramFiles")), savedWinDir_(Environment(L"WinDir")) {
  std::filesystem::create_directories(PackageProgram().parent_path());
  std::filesystem::create_directories(winDir_);
  std::filesystem::copy_file(StandInProgram(), PackageProgram(), std::filesystem::copy_options::overwrite_existing);
  std::filesystem::copy_file(StandInProgram(), Editor(), std::filesystem::copy_options::overwrite_existing);
  ::SetEnvironmentVariableW(L"ProgramFiles", programFiles_.c_str());
  ::SetEnvironmentVariableW(L"WinDir", winDir_.c_str());
}

StandInPrograms::~StandInPrograms() {
  ::SetEnvironmentVariableW(L"ProgramFiles", savedProgramFiles_.c_str());
  ::SetEnvironmentVariableW(L"WinDir", savedWinDir_.c_str());
}

// Waits up to 300 rounds of 50 ms, about 15 seconds, pumping so the window stays responsive.
// Without a record the stream does not open, no bytes are read and the text is empty.
std::wstring StandInPrograms::WaitForCommandLine(const std::filesystem::path& program, WindowDriver& driver) {
  const std::filesystem::path record = program.parent_path() / L"command_line.txt";
  for (int attempt = 0; attempt < 300 && !std::filesystem::exists(record); ++attempt) driver.PumpFor(50);
  std::ifstream in(record, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::wstring text(bytes.size() / sizeof(wchar_t), L'\0');
  std::memcpy(text.data(), bytes.data(), text.size() * sizeof(wchar_t));
  // Closed before removal, since Windows would refuse to delete a file this stream holds open.
  // Removing it keeps the next wait from taking an old record for a new one.
  in.close();
  std::filesystem::remove(record);
  return text;
}

}  // namespace pkrverchk::test
