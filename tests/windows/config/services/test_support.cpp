#include "test_support.h"

#include <stdexcept>

#include "exception.h"
#include "module_file_name.h"
#include "resource.h"
#include "string_resource.h"

namespace cfgsvc_test {

namespace {

constexpr const wchar_t* kWindowClass = L"CfgSvcRecordingWindow";

}  // namespace

std::wstring ProgramFolder() {
  const std::wstring folder = vorlix::win::ModuleFileName();
  // For C:\t\a.exe the last backslash is at index 4, so five characters, C:\t\, are kept. With no
  // backslash, npos + 1 wraps to 0 and the result is empty.
  return folder.substr(0, folder.find_last_of(L'\\') + 1);
}

bool HasStringTable() {
  try {
    // One known string stands for the whole table; the CException thrown when it cannot be loaded
    // becomes the answer false.
    LoadResourceString(AFX_IDS_APP_TITLE);
    return true;
  } catch (const CException&) {
    return false;
  }
}

std::wstring StartFailure(CServiceController& controller) {
  try {
    controller.Start();
  } catch (const CException& e) {
    wchar_t text[1024] = L"";
    e.GetErrorMessage(text, 1024);
    return text;
  }
  return std::wstring();
}

ChildProcess::ChildProcess(const std::wstring& commandLine, const std::wstring& currentFolder) {
  // TRUE makes both pipe ends inheritable; the read end loses that again below, so the child gets
  // the write end without it.
  SECURITY_ATTRIBUTES inherit{sizeof(inherit), nullptr, TRUE};
  HANDLE readEnd = nullptr;
  HANDLE writeEnd = nullptr;
  if (!::CreatePipe(&readEnd, &writeEnd, &inherit, 0)) throw std::runtime_error("CreatePipe failed");
  m_output.reset(readEnd);
  // Closes this process's write end when the constructor is left. While a write end stays open
  // here, ReadFile would go on waiting after the child has ended.
  const vorlix::win::UniqueKernelHandle childEnd(writeEnd);
  ::SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);

  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdOutput = writeEnd;
  startup.hStdError = writeEnd;
  startup.hStdInput = ::GetStdHandle(STD_INPUT_HANDLE);
  PROCESS_INFORMATION info{};
  // CreateProcessW may write into its command line, so it gets a private, writable copy.
  std::wstring writable = commandLine;
  if (!::CreateProcessW(nullptr, writable.data(), nullptr, nullptr, TRUE, 0, nullptr,
                        currentFolder.empty() ? nullptr : currentFolder.c_str(), &startup, &info)) {
    throw std::runtime_error("cannot start " + Narrow(commandLine));
  }
  m_process.reset(info.hProcess);
  ::CloseHandle(info.hThread);
  m_id = info.dwProcessId;
}

ChildProcess::~ChildProcess() {
  if (m_process && ::WaitForSingleObject(m_process.get(), 0) == WAIT_TIMEOUT) {
    ::TerminateProcess(m_process.get(), 1);
    ::WaitForSingleObject(m_process.get(), 10000);
  }
}

std::string ChildProcess::ReadLine() {
  std::string line;
  char c = 0;
  DWORD got = 0;
  // Reads byte by byte so nothing beyond the line end is consumed. ReadFile fails once the last
  // write end is closed, which ends the line as well.
  while (::ReadFile(m_output.get(), &c, 1, &got, nullptr) && got == 1) {
    if (c == '\n') break;
    if (c != '\r') line += c;
  }
  return line;
}

std::vector<std::string> ChildProcess::ReadAll() {
  std::vector<std::string> lines;
  // An empty string is the end mark, so a blank line stops the reading just as the end of the
  // output does.
  for (std::string line = ReadLine(); !line.empty(); line = ReadLine()) lines.push_back(line);
  return lines;
}

DWORD ChildProcess::WaitPumping(DWORD timeoutMs) {
  const ULONGLONG deadline = ::GetTickCount64() + timeoutMs;
  HANDLE process = m_process.get();
  for (;;) {
    MSG msg;
    // The queue is emptied before each wait, since MsgWaitForMultipleObjects does not wake for
    // messages that were already there when the queue was last checked.
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      ::TranslateMessage(&msg);
      ::DispatchMessageW(&msg);
    }
    const ULONGLONG now = ::GetTickCount64();
    if (now >= deadline) break;
    const DWORD woken = ::MsgWaitForMultipleObjects(1, &process, FALSE, static_cast<DWORD>(deadline - now), QS_ALLINPUT);
    // WAIT_OBJECT_0 is the process; WAIT_OBJECT_0 + 1 means messages have arrived, and the loop
    // goes round to handle them.
    if (woken == WAIT_OBJECT_0) break;
  }
  // After a timeout the process still runs, and GetExitCodeProcess reports STILL_ACTIVE too.
  DWORD code = STILL_ACTIVE;
  ::GetExitCodeProcess(process, &code);
  return code;
}

void PumpFor(DWORD milliseconds) {
  const ULONGLONG deadline = ::GetTickCount64() + milliseconds;
  // The time is taken once per round, so deadline - now cannot wrap below zero.
  for (ULONGLONG now = ::GetTickCount64(); now < deadline; now = ::GetTickCount64()) {
    ::MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(deadline - now), QS_ALLINPUT);
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      ::TranslateMessage(&msg);
      ::DispatchMessageW(&msg);
    }
  }
}

RecordingWindow::RecordingWindow(DWORD style, HWND owner) {
  // A function-local static registers the class once, at the first window; a second registration
  // under the same name would fail.
  static const ATOM registered = [] {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = &RecordingWindow::Procedure;
    windowClass.hInstance = ::GetModuleHandleW(nullptr);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    windowClass.lpszClassName = kWindowClass;
    return ::RegisterClassW(&windowClass);
  }();
  (void)registered;
  // The object travels as the creation parameter, because messages reach Procedure before
  // CreateWindowExW returns and m_hWnd is set.
  m_hWnd = ::CreateWindowExW(0, kWindowClass, L"cfgsvc test", style, 40, 40, 200, 120, owner, nullptr,
                             ::GetModuleHandleW(nullptr), this);
  if (m_hWnd == nullptr) throw std::runtime_error("cannot create the test window");
  ::UpdateWindow(m_hWnd);
}

// Destruction messages still reach Procedure here; m_received is alive until this body has
// finished.
RecordingWindow::~RecordingWindow() { ::DestroyWindow(m_hWnd); }

LRESULT CALLBACK RecordingWindow::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept {
  if (message == WM_NCCREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
    ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  // Null until WM_NCCREATE has stored the object, so messages sent earlier, such as
  // WM_GETMINMAXINFO, are passed on unrecorded.
  if (auto* self = reinterpret_cast<RecordingWindow*>(::GetWindowLongPtrW(window, GWLP_USERDATA))) {
    self->m_received.insert(message);
  }
  return ::DefWindowProcW(window, message, wParam, lParam);
}

std::string Narrow(const std::wstring& text) {
  std::string narrow;
  // Non-ASCII units turn into one '?' apiece, so a surrogate pair gives two.
  for (wchar_t c : text) narrow += c < 0x80 ? static_cast<char>(c) : '?';
  return narrow;
}

}  // namespace cfgsvc_test
