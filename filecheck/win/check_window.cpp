#include "check_window.h"

#include <shellapi.h>

#include <new>
#include <vector>

#include "check_message.h"
#include "control_ids.h"
#include "dpi.h"
#include "failure_report.h"
#include "identify_package_file.h"
#include "message_pump.h"
#include "own_version.h"
#include "program_launch.h"
#include "resource_ids.h"
#include "unique_drop.h"
#include "window_dpi.h"
#include "window_layout.h"
#include "window_text.h"

#ifndef WM_DPICHANGED
// Windows SDK headers leave this message out when they are old or set to an older target system.
#define WM_DPICHANGED 0x02E0
#endif

namespace pkrverchk {
namespace {

constexpr wchar_t kWindowClass[] = L"PKRverChk.frmPKRverChk";
constexpr wchar_t kWindowCaption[] = L"XPS Peakmere File Check";
constexpr wchar_t kFontFace[] = L"MS Sans Serif";
constexpr wchar_t kProgramVersionCaption[] = L"Program version";
constexpr wchar_t kOwnVersionCaption[] = L"File Check version";
constexpr wchar_t kReadFailedMessage[] = L"Error reading from file   ";
constexpr UINT kOwnVersionMilliseconds = 2000;
constexpr char kCarriageReturn = '\r';
constexpr wchar_t kLineEnd[] = L"\r\n";

// Fixed single border, no minimize or maximize box.
constexpr DWORD kWindowStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_BORDER;
constexpr DWORD kWindowExtendedStyle = WS_EX_ACCEPTFILES;

// Texts of the identification are plain ASCII.
std::wstring Widen(const std::string& text) { return std::wstring(text.begin(), text.end()); }

WNDCLASSEXW WindowClass(HINSTANCE instance) {
  WNDCLASSEXW windowClass{};
  windowClass.hInstance = instance;
  windowClass.hIcon = ::LoadIconW(instance, MAKEINTRESOURCEW(IDI_PKRVERCHK));
  windowClass.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  windowClass.lpszClassName = kWindowClass;
  return windowClass;
}

// The length returned leaves out the terminating null, but the buffer needs room for it: a path of
// 10 characters gets 11, and resizing to the second call's count drops the null again. A failed
// query returns 0 and so gives an empty path.
std::wstring DroppedFile(HDROP drop, UINT index) {
  const UINT length = ::DragQueryFileW(drop, index, nullptr, 0);
  std::wstring path(static_cast<std::size_t>(length) + 1, L'\0');
  path.resize(::DragQueryFileW(drop, index, path.data(), length + 1));
  return path;
}

}  // namespace

std::unique_ptr<CheckWindow> CheckWindow::Create(HINSTANCE instance, RegionalSettings regional, bool quitOnClose) {
  if (!RegisterWindowClass(WindowClass(instance))) return nullptr;
  auto window = std::make_unique<CheckWindow>(ConstructionKey{}, instance, std::move(regional), quitOnClose);
  if (!window->CreateOwnWindow(kWindowExtendedStyle, kWindowClass, kWindowCaption, kWindowStyle, instance)) {
    return nullptr;
  }
  return window;
}

CheckWindow::CheckWindow(ConstructionKey, HINSTANCE instance, RegionalSettings regional, bool quitOnClose)
    : instance_(instance), regional_(std::move(regional)), quitOnClose_(quitOnClose) {}

CheckWindow::~CheckWindow() { Destroy(); }

void CheckWindow::OnFinalMessage() {
  if (quitOnClose_) ::PostQuitMessage(0);
}

void CheckWindow::ReportUncaught(std::exception_ptr error) noexcept {
  try {
    std::rethrow_exception(error);
  } catch (const std::bad_alloc&) {
    ShowCheckMessage(Handle(), L"Not enough memory");
  } catch (...) {
    ShowCheckMessage(Handle(), L"Unexpected error");
  }
}

LRESULT CheckWindow::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  const HWND window = Handle();
  switch (message) {
    case WM_CREATE:
      OnCreate();
      return 0;
    case WM_COMMAND:
      OnCommand(LOWORD(wParam), HIWORD(wParam));
      return 0;
    case WM_DROPFILES:
      OnDropFiles(reinterpret_cast<HDROP>(wParam));
      return 0;
    case WM_TIMER:
      if (wParam == ids::kOwnVersionTimer) OnTimer();
      return 0;
    case WM_CTLCOLORSTATIC:
      return OnControlColour(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam));
    // A top-level window keeps no font of its own; this one answers with its bold face.
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(windowFont_.get());
    case WM_DPICHANGED:
      OnDpiChanged(HIWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
      return 0;
    // The default procedure would give the focus to the window itself, which takes no keys.
    case WM_ACTIVATE:
      OnActivate(LOWORD(wParam), HIWORD(wParam) != 0);
      return 0;
    case WM_SETFOCUS:
      RestoreFocus();
      return 0;
    default:
      return ::DefWindowProcW(window, message, wParam, lParam);
  }
}

// Window load: only the timer is prepared; no check runs at start.
void CheckWindow::OnCreate() {
  timerRunning_ = false;
  CreateControls();
  dpi_ = vorlix::win::WindowDpi(Handle());
  CreateFonts();
  LayOut();
  ::DragAcceptFiles(Handle(), TRUE);
  ::SetFocus(Control(ids::kFileName));
}

// Leaving: remember the control the user was in. Coming back: put the focus there again, or in the
// path box the first time, so that typing goes where it went before a message box, the Browse
// dialog or another program took the activation.
void CheckWindow::OnActivate(UINT state, bool minimized) {
  if (state == WA_INACTIVE) {
    const HWND focus = ::GetFocus();
    if (focus && ::IsChild(Handle(), focus)) focusedControl_ = focus;
  } else if (!minimized) {
    RestoreFocus();
  }
}

void CheckWindow::RestoreFocus() {
  const bool usable = focusedControl_ && ::IsChild(Handle(), focusedControl_) && ::IsWindowEnabled(focusedControl_);
  ::SetFocus(usable ? focusedControl_ : Control(ids::kFileName));
}

// The label that reacts to a double click has id 1020 + 1 = 1021. A static control sends
// STN_DBLCLK only with the SS_NOTIFY style, so its entry in layout::kControls needs that style.
// The commands that the dialog keyboard handling sends for Enter and Escape match no branch and do
// nothing.
void CheckWindow::OnCommand(int id, int code) {
  if (id == ids::kBrowse && code == BN_CLICKED) OnBrowse();
  else if (id == ids::kOpen && code == BN_CLICKED) OnOpen();
  else if (id == ids::kExample && code == BN_CLICKED) OnExampleClicked();
  else if (id == ids::kPromptFirst + ids::kPromptProgramVersion && code == STN_DBLCLK) OnProgramVersionDoubleClick();
}

bool CheckWindow::PreTranslateMessage(MSG& message) {
  const HWND window = Handle();
  if (!window || (message.hwnd != window && !::IsChild(window, message.hwnd))) return false;
  // The Enter key goes no further than this window: its key-down only makes the character...
  if (message.message == WM_KEYDOWN && message.wParam == VK_RETURN) {
    ::TranslateMessage(&message);
    return true;
  }
  // ...and the character runs the check.
  if (message.message == WM_CHAR && message.wParam == static_cast<WPARAM>(kCarriageReturn)) {
    OnEnter();
    return true;
  }
  // Tab moves between the controls as in a dialog.
  return ::IsDialogMessageW(window, &message) != FALSE;
}

void CheckWindow::OnEnter() {
  // A display of the own version has to end before the check. Otherwise its timer would fire later
  // and write the old saved text over the new result.
  RestoreProgramVersion();
  currentPath_ = vorlix::win::WindowText(Control(ids::kFileName));
  CheckAndReport();
}

void CheckWindow::OnDropFiles(HDROP drop) {
  vorlix::win::UniqueDrop owned(drop);
  constexpr UINT kCountFiles = 0xFFFFFFFF;
  // Dropped text or anything else without file names checks nothing.
  if (::DragQueryFileW(drop, kCountFiles, nullptr, 0) == 0) return;
  // Of several dropped files only the first is checked.
  std::wstring path = DroppedFile(drop, 0);
  // The path is a copy, so the drop need not stay allocated while the check runs or a message box
  // waits.
  owned.reset();
  if (path.empty()) return;
  currentPath_ = std::move(path);
  RestoreProgramVersion();
  CheckAndReport();
}

void CheckWindow::OnBrowse() {
  const BrowseOutcome outcome = browse_.Show(Handle());
  switch (outcome.kind) {
    case BrowseOutcome::Kind::Cancelled:
      return;
    case BrowseOutcome::Kind::Failed:
      ReportFailure(kFailureDialog, "The file dialog failed (code " + std::to_string(outcome.dialogError) + ")");
      return;
    case BrowseOutcome::Kind::Chosen:
      RestoreProgramVersion();
      currentPath_ = outcome.path;
      CheckAndReport();
      return;
  }
}

void CheckWindow::OnOpen() {
  if (openAction_ != OpenAction::None) {
    const std::optional<std::wstring> program = ProgramForAction(openAction_);
    const DWORD error = program ? StartProgram(*program, ComposeCommandLine(*program, currentPath_))
                                : static_cast<DWORD>(ERROR_ENVVAR_NOT_FOUND);
    if (error != ERROR_SUCCESS) {
      ReportFailure(kFailureProgramNotStarted, "The program " + ProgramName(openAction_) +
                                                   " cannot be started (system error " + std::to_string(error) + ")");
    }
  }
  LetPendingEventsRun();
}

// Showing the stored state again undoes the click: the box mirrors exampleState_, and the user
// cannot change it.
void CheckWindow::OnExampleClicked() { ShowExampleState(); }

void CheckWindow::OnProgramVersionDoubleClick() {
  if (timerRunning_) RestoreProgramVersion();
  else ShowOwnVersion();
}

// A SetTimer timer keeps ticking until it is killed. RestoreProgramVersion kills it, so each
// display of the own version ends with one tick.
void CheckWindow::OnTimer() { RestoreProgramVersion(); }

// Every check that names a file whose length cannot be taken is reported the same way, from
// Enter, a drop or Browse, and the window stays open. The path goes on a line of its own: a typed
// name is easily not the one meant, and a long path would hide the description.
void CheckWindow::CheckAndReport() {
  const CheckFailure failure = RunCheck();
  if (failure == CheckFailure::FileNotMeasurable) {
    const FailureReport report = DescribeFailure(failure);
    ReportFailure(report.number, report.description, currentPath_);
  }
}

CheckFailure CheckWindow::RunCheck() {
  const HWND fileName = Control(ids::kFileName);
  ::SetWindowTextW(fileName, currentPath_.c_str());
  const auto end = static_cast<WPARAM>(currentPath_.size());
  ::SendMessageW(fileName, EM_SETSEL, end, static_cast<LPARAM>(end));
  ::SendMessageW(fileName, EM_SCROLLCARET, 0, 0);

  ClearResult();
  const FileCheckResult result = IdentifyPackageFile(std::filesystem::path(currentPath_), regional_);
  if (result.failure != CheckFailure::FileNotMeasurable) ShowResult(result);
  if (result.beep) SoundBeep();
  if (result.failure == CheckFailure::ReadFailed) ShowCheckMessage(Handle(), kReadFailedMessage);
  return result.failure;
}

// Every box is emptied, the Type box too: a check that ends in a failure shows no result, and
// must not leave the previous file's type beside the new path.
void CheckWindow::ClearResult() {
  exampleState_ = ExampleState::NotTested;
  ShowExampleState();
  SetInfo(ids::kInfoType, L"", true);
  SetInfo(ids::kInfoProgramVersion, L"", false);
  SetInfo(ids::kInfoDataVersion, L"", true);
  ::EnableWindow(Control(ids::kOpen), FALSE);
  openAction_ = OpenAction::None;
}

void CheckWindow::ShowResult(const FileCheckResult& result) {
  SetInfo(ids::kInfoType, Widen(result.typeText), true);
  SetInfo(ids::kInfoProgramVersion, Widen(result.programVersionText), result.programVersionApplies);
  SetInfo(ids::kInfoDataVersion, Widen(result.dataVersionText), result.dataVersionApplies);
  // With no action the button is left as it is, which relies on ClearResult having disabled it
  // before.
  if (result.openAction != OpenAction::None) EnableOpen(result.openAction);
  exampleState_ = result.exampleState;
  ShowExampleState();
}

void CheckWindow::EnableOpen(OpenAction action) {
  ::EnableWindow(Control(ids::kOpen), TRUE);
  openAction_ = action;
}

// NotTested gives a disabled, unchecked box and Example an enabled, checked one; any other state
// is enabled and unchecked.
void CheckWindow::ShowExampleState() {
  const HWND box = Control(ids::kExample);
  ::EnableWindow(box, exampleState_ != ExampleState::NotTested);
  ::SendMessageW(box, BM_SETCHECK, exampleState_ == ExampleState::Example ? BST_CHECKED : BST_UNCHECKED, 0);
}

void CheckWindow::ShowOwnVersion() {
  const HWND box = Control(ids::kInfoFirst + ids::kInfoProgramVersion);
  ::SetWindowTextW(Control(ids::kPromptFirst + ids::kPromptProgramVersion), kOwnVersionCaption);
  savedProgramVersion_ = vorlix::win::WindowText(box);
  ::SetWindowTextW(box, OwnVersionText(::GetModuleHandleW(nullptr)).c_str());
  ::SetTimer(Handle(), ids::kOwnVersionTimer, kOwnVersionMilliseconds, nullptr);
  timerRunning_ = true;
}

void CheckWindow::RestoreProgramVersion() {
  ::KillTimer(Handle(), ids::kOwnVersionTimer);
  // A tick already queued before the timer stopped must not restore a second time.
  MSG pending;
  while (::PeekMessageW(&pending, Handle(), WM_TIMER, WM_TIMER, PM_REMOVE)) {
  }
  timerRunning_ = false;
  ::SetWindowTextW(Control(ids::kPromptFirst + ids::kPromptProgramVersion), kProgramVersionCaption);
  ::SetWindowTextW(Control(ids::kInfoFirst + ids::kInfoProgramVersion), savedProgramVersion_.c_str());
}

void CheckWindow::SetInfo(int index, const std::wstring& text, bool applies) {
  const HWND box = Control(ids::kInfoFirst + index);
  ::SetWindowTextW(box, text.c_str());
  // The flag takes effect when the box next asks for its colours, so the box is invalidated after
  // the flag is set. The index must be 0 to 2; it is not checked.
  infoApplies_[static_cast<std::size_t>(index)] = applies;
  ::InvalidateRect(box, nullptr, TRUE);
}

void CheckWindow::ReportFailure(int number, const std::string& description, const std::wstring& path) {
  std::wstring text = L"Error " + std::to_wstring(number) + kLineEnd + Widen(description);
  if (!path.empty()) text += kLineEnd + path;
  ShowCheckMessage(Handle(), text);
}

// Until the queue is empty or the window gone; the keys go to the window as in the program's loop.
void CheckWindow::LetPendingEventsRun() {
  MSG message;
  while (Handle() != nullptr) {
    const vorlix::win::Pumped pumped =
        vorlix::win::PumpOneMessage([this](MSG& queued) { return PreTranslateMessage(queued); }, message);
    if (pumped == vorlix::win::Pumped::kNothing) return;
    if (pumped == vorlix::win::Pumped::kQuit) {
      // Leave the quit for the program's own loop.
      ::PostQuitMessage(static_cast<int>(message.wParam));
      return;
    }
  }
}

LRESULT CheckWindow::OnControlColour(HDC dc, HWND control) {
  for (int index = 0; index < static_cast<int>(infoApplies_.size()); ++index) {
    if (control == Control(ids::kInfoFirst + index)) {
      const int colour = infoApplies_[static_cast<std::size_t>(index)] ? COLOR_WINDOW : COLOR_BTNFACE;
      ::SetBkColor(dc, ::GetSysColor(colour));
      ::SetTextColor(dc, ::GetSysColor(COLOR_WINDOWTEXT));
      return reinterpret_cast<LRESULT>(::GetSysColorBrush(colour));
    }
  }
  return ::DefWindowProcW(Handle(), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                          reinterpret_cast<LPARAM>(control));
}

void CheckWindow::OnDpiChanged(UINT dpi, const RECT& suggested) {
  dpi_ = dpi;
  CreateFonts();
  ::SetWindowPos(Handle(), nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                 suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
  LayOut();
}

void CheckWindow::CreateControls() {
  for (int i = 0; i < layout::kControlCount; ++i) {
    const layout::Placement& control = layout::kControls[i];
    ::CreateWindowExW(control.extendedStyle, control.windowClass, control.caption, control.style, 0, 0, 0, 0,
                      Handle(), reinterpret_cast<HMENU>(static_cast<INT_PTR>(control.id)), instance_, nullptr);
  }
}

void CheckWindow::CreateFonts() {
  LOGFONTW font{};
  font.lfHeight = layout::FontHeight(dpi_);
  font.lfWeight = FW_NORMAL;
  font.lfCharSet = DEFAULT_CHARSET;
  lstrcpynW(font.lfFaceName, kFontFace, LF_FACESIZE);
  vorlix::win::UniqueFont controlFont(::CreateFontIndirectW(&font));
  // Only the weight differs between the two fonts; the bold one is what WM_GETFONT returns.
  font.lfWeight = FW_BOLD;
  vorlix::win::UniqueFont windowFont(::CreateFontIndirectW(&font));
  // The controls switch to the new fonts before the old ones are deleted.
  for (int i = 0; i < layout::kControlCount; ++i) {
    ::SendMessageW(Control(layout::kControls[i].id), WM_SETFONT, reinterpret_cast<WPARAM>(controlFont.get()), TRUE);
  }
  controlFont_ = std::move(controlFont);
  windowFont_ = std::move(windowFont);
}

void CheckWindow::LayOut() {
  const SIZE outer = WindowSizeForClient(
      SIZE{layout::TwipsToPixels(layout::kClientWidth, dpi_), layout::TwipsToPixels(layout::kClientHeight, dpi_)},
      kWindowStyle, kWindowExtendedStyle, dpi_);
  ::SetWindowPos(Handle(), nullptr, 0, 0, outer.cx, outer.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  for (int i = 0; i < layout::kControlCount; ++i) {
    const layout::Placement& control = layout::kControls[i];
    ::MoveWindow(Control(control.id), layout::TwipsToPixels(control.left, dpi_), layout::TwipsToPixels(control.top, dpi_),
                 layout::TwipsToPixels(control.width, dpi_), layout::TwipsToPixels(control.height, dpi_), TRUE);
  }
}

}  // namespace pkrverchk
