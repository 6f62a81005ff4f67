// The end-to-end wheel fixture: a window of panes, plain children, multi-line edits and a dialog,
// and three palettes owned by it and shown without activation (a captioned pop-up, a tool palette
// made without WS_POPUP, an owned overlapped window, and a pop-up that never activates), every one
// named, that logs each wheel and scroll message it receives and each focus change.
//   wheel_fixture.exe LOGFILE    driven by the end-to-end test: ends at the sentinel, or by itself
//   wheel_fixture.exe            to watch by hand: logs to wheel_fixture.log, stays until closed
// Each window also shows its name and how many wheel and scroll messages it has received.
// The log, one line per event:
//   lines N                            the wheel-lines setting this process sees
//   chars N                            the horizontal wheel's characters setting
//   service yes|no                     whether the wheel service's quit event exists at start
//   rect NAME LEFT TOP RIGHT BOTTOM    screen rectangle of each named window
//   ready                              set up; the focus is on "home"
//   wheel NAME DELTA [sel A B]         WM_MOUSEWHEEL (an edit adds its selection)
//   hwheel NAME DELTA                  WM_MOUSEHWHEEL
//   vscroll|hscroll NAME CODE SOURCE   WM_VSCROLL/WM_HSCROLL: command and lParam (0 or a bar)
//   focus NAME                         WM_SETFOCUS
//   enter NAME                         the first WM_MOUSEMOVE a window receives
//   sentinel                           the mouse reached the sentinel window; the fixture ends
// A driven fixture without a sentinel ends by itself after a while, so a failed run never leaves
// it behind; a longer run sets WHEEL_FIXTURE_LIFETIME_MS in the environment.
#include <windows.h>

#include <map>
#include <set>
#include <string>

#include "fixture_ids.h"
#include "hook_exports.h"
#include "kernel_objects.h"
#include "unique_handle.h"

namespace {

constexpr const wchar_t* kDefaultLogFile = L"wheel_fixture.log";
constexpr UINT kLifetimeMs = 45000;
constexpr UINT_PTR kLifetimeTimer = 1;

constexpr const wchar_t* kMainClass = L"VorlixFixtureMain";
constexpr const wchar_t* kPaneClass = L"VorlixFixturePane";
constexpr const wchar_t* kNeverClass = L"VorlixFixtureNever";
constexpr const wchar_t* kTranslateClass = L"VorlixFixtureTranslate";
constexpr const wchar_t* kPlainClass = L"VorlixFixturePlain";
constexpr const wchar_t* kSentinelClass = L"VorlixFixtureSentinel";
constexpr const wchar_t* kPaletteClass = L"VorlixFixturePalette";
// Registered under a modern input site's name: the hook must leave a turn over it to the system.
constexpr const wchar_t* kModernSiteClass = L"Windows.UI.Input.InputSite.WindowClass";

constexpr const wchar_t* kEditText = L"first line\r\nsecond line\r\nthird line\r\nfourth line";
// A caret inside the text: a dialog that selected everything on a focus move would change it.
constexpr int kCaretPosition = 3;

vorlix::win::UniqueFile logFile;
std::map<HWND, std::string> windowNames;
std::map<HWND, WNDPROC> editProcedures;
std::set<HWND> entered;
std::map<HWND, int> wheelCounts;
std::map<HWND, int> scrollCounts;
HWND mainWindow = nullptr;
bool driven = false;
bool sentinelReached = false;

void Log(const std::string& line) {
  const std::string text = line + "\n";
  DWORD written = 0;
  WriteFile(logFile.get(), text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
}

std::string NameOf(HWND window) {
  const auto found = windowNames.find(window);
  return found == windowNames.end() ? "unnamed" : found->second;
}

int WheelDelta(WPARAM wParam) { return static_cast<short>(HIWORD(wParam)); }

// The wheel, scroll and focus messages every fixture window reports.
void LogCommonMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_MOUSEWHEEL:
      Log("wheel " + NameOf(window) + " " + std::to_string(WheelDelta(wParam)));
      // The MK_ bits on a line of their own: the lines above are matched whole.
      Log("keys " + NameOf(window) + " " + std::to_string(LOWORD(wParam)));
      ++wheelCounts[window];
      InvalidateRect(window, nullptr, TRUE);
      break;
    case WM_MOUSEHWHEEL:
      Log("hwheel " + NameOf(window) + " " + std::to_string(WheelDelta(wParam)));
      ++wheelCounts[window];
      InvalidateRect(window, nullptr, TRUE);
      break;
    case WM_VSCROLL:
    case WM_HSCROLL:
      ++scrollCounts[window];
      InvalidateRect(window, nullptr, TRUE);
      Log(std::string(message == WM_VSCROLL ? "vscroll " : "hscroll ") + NameOf(window) + " " +
          std::to_string(LOWORD(wParam)) + " " + std::to_string(static_cast<long long>(lParam)));
      break;
    case WM_SETFOCUS:
      Log("focus " + NameOf(window));
      break;
    case WM_MOUSEMOVE:
      // Tells the driver that the pointer has arrived where it put it, before it turns the wheel.
      if (entered.insert(window).second) Log("enter " + NameOf(window));
      break;
    default:
      break;
  }
}

// Name and counters, so a person watching sees where each turn of the wheel went.
void PaintCounters(HWND window) {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(window, &paint);
  const std::string text = NameOf(window) + "\nwheel " + std::to_string(wheelCounts[window]) + "\nscroll " +
                           std::to_string(scrollCounts[window]);
  RECT area{};
  GetClientRect(window, &area);
  InflateRect(&area, -4, -4);
  SetBkMode(dc, TRANSPARENT);
  DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &area, DT_LEFT | DT_TOP);
  EndPaint(window, &paint);
}

// Panes with scroll bars take the wheel themselves, as scrolling windows do.
LRESULT CALLBACK ScrollingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept {
  LogCommonMessage(window, message, wParam, lParam);
  if (message == WM_MOUSEWHEEL || message == WM_MOUSEHWHEEL || message == WM_VSCROLL || message == WM_HSCROLL) {
    return 0;
  }
  if (message == WM_PAINT) {
    PaintCounters(window);
    return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

// Plain windows leave the wheel to the default procedure, which hands it to the parent.
LRESULT CALLBACK PlainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept {
  LogCommonMessage(window, message, wParam, lParam);
  if (message == WM_LBUTTONDOWN) SetFocus(window);
  if (message == WM_PAINT) {
    PaintCounters(window);
    return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

LRESULT CALLBACK MainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept {
  LogCommonMessage(window, message, wParam, lParam);
  switch (message) {
    case WM_TIMER:
      if (wParam == kLifetimeTimer) DestroyWindow(window);
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcW(window, message, wParam, lParam);
  }
}

LRESULT CALLBACK SentinelProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept {
  if (message == WM_MOUSEMOVE && driven && !sentinelReached) {
    sentinelReached = true;
    Log("sentinel");
    DestroyWindow(mainWindow);
    return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

LRESULT CALLBACK EditLoggingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept {
  if (message == WM_MOUSEWHEEL) {
    DWORD start = 0, end = 0;
    CallWindowProcW(editProcedures[window], window, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                    reinterpret_cast<LPARAM>(&end));
    Log("wheel " + NameOf(window) + " " + std::to_string(WheelDelta(wParam)) + " sel " + std::to_string(start) + " " +
        std::to_string(end));
  } else {
    LogCommonMessage(window, message, wParam, lParam);
  }
  return CallWindowProcW(editProcedures[window], window, message, wParam, lParam);
}

// FALSE for WM_INITDIALOG too: the dialog must not take the focus from "home".
INT_PTR CALLBACK DialogProc(HWND, UINT, WPARAM, LPARAM) noexcept { return FALSE; }

void RegisterFixtureClass(const wchar_t* name, WNDPROC procedure, HBRUSH background) {
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = procedure;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  windowClass.hbrBackground = background;
  windowClass.lpszClassName = name;
  RegisterClassExW(&windowClass);
}

HWND CreateNamed(const char* name, const wchar_t* className, DWORD style, int x, int y, int width, int height,
                 HWND parent) {
  HWND window = CreateWindowExW(0, className, nullptr, WS_CHILD | WS_VISIBLE | WS_BORDER | style, x, y, width, height,
                                parent, nullptr, GetModuleHandleW(nullptr), nullptr);
  windowNames[window] = name;
  if (style & WS_VSCROLL) SetScrollRange(window, SB_VERT, 0, 100, TRUE);
  return window;
}

void LogEditOf(HWND edit, const char* name) {
  windowNames[edit] = name;
  SetWindowTextW(edit, kEditText);
  SendMessageW(edit, EM_SETSEL, kCaretPosition, kCaretPosition);
  editProcedures[edit] =
      reinterpret_cast<WNDPROC>(SetWindowLongPtrW(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&EditLoggingProc)));
}

void LogRectangles() {
  for (const auto& [window, name] : windowNames) {
    RECT r{};
    GetWindowRect(window, &r);
    Log("rect " + name + " " + std::to_string(r.left) + " " + std::to_string(r.top) + " " + std::to_string(r.right) +
        " " + std::to_string(r.bottom));
  }
}

bool BuildWindows() {
  HINSTANCE instance = GetModuleHandleW(nullptr);
  HBRUSH white = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  HBRUSH grey = static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH));
  RegisterFixtureClass(kMainClass, &MainProc, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
  RegisterFixtureClass(kPaneClass, &ScrollingProc, white);
  RegisterFixtureClass(kNeverClass, &ScrollingProc, white);
  RegisterFixtureClass(kTranslateClass, &ScrollingProc, white);
  RegisterFixtureClass(kPlainClass, &PlainProc, grey);
  RegisterFixtureClass(kModernSiteClass, &PlainProc, grey);
  RegisterFixtureClass(kSentinelClass, &SentinelProc, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  RegisterFixtureClass(kPaletteClass, &PlainProc, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));

  mainWindow = CreateWindowExW(0, kMainClass, L"Vorlix wheel fixture", WS_OVERLAPPEDWINDOW, 20, 20, 900, 720, nullptr,
                               nullptr, instance, nullptr);
  if (!mainWindow) return false;
  windowNames[mainWindow] = "main";

  HWND pane = CreateNamed("pane", kPaneClass, WS_VSCROLL, 10, 10, 280, 200, mainWindow);
  CreateNamed("inner", kPlainClass, 0, 20, 70, 200, 110, pane);
  CreateNamed("modern", kModernSiteClass, 0, 20, 10, 200, 50, pane);
  HWND neverParent = CreateNamed("never_parent", kPaneClass, WS_VSCROLL, 300, 10, 280, 200, mainWindow);
  CreateNamed("never", kNeverClass, WS_VSCROLL, 20, 70, 200, 110, neverParent);
  CreateNamed("translate", kTranslateClass, WS_VSCROLL, 590, 10, 280, 200, mainWindow);
  CreateNamed("bare", kPlainClass, 0, 10, 230, 200, 160, mainWindow);
  HWND edit = CreateWindowExW(0, L"EDIT", nullptr, WS_CHILD | WS_VISIBLE | WS_BORDER | ES_MULTILINE, 230, 230, 320,
                              160, mainWindow, nullptr, instance, nullptr);
  LogEditOf(edit, "edit");
  CreateNamed("edit_child", kPlainClass, 0, 180, 50, 110, 80, edit);
  CreateNamed("home", kPlainClass, 0, 570, 230, 140, 70, mainWindow);
  CreateNamed("translate_h", kTranslateClass, WS_VSCROLL | WS_HSCROLL, 570, 310, 140, 80, mainWindow);
  CreateNamed("sentinel", kSentinelClass, 0, 730, 230, 140, 160, mainWindow);

  HWND dialog = CreateDialogParamW(instance, MAKEINTRESOURCEW(IDD_FIXTURE_DIALOG), mainWindow, &DialogProc, 0);
  if (!dialog) return false;
  windowNames[dialog] = "dialog";
  HWND dialogEdit = GetDlgItem(dialog, IDC_DIALOG_EDIT);
  LogEditOf(dialogEdit, "dlg_edit");
  RECT editRect{};
  GetClientRect(dialogEdit, &editRect);
  CreateNamed("dlg_edit_child", kPlainClass, 0, editRect.right / 2, 10, editRect.right / 3, editRect.bottom / 2,
              dialogEdit);
  // A child dialog below the panes: inside the foreground window, where the focus may follow the
  // wheel (a dialog window of its own would be activated by it).
  SetWindowPos(dialog, nullptr, 10, 410, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  ShowWindow(dialog, SW_SHOWNOACTIVATE);

  // A tool palette beside the main window: a top-level window of its own, owned by the main window,
  // so the focus may follow the wheel into it and back.
  HWND palette = CreateWindowExW(0, kPaletteClass, L"Wheel fixture palette", WS_POPUP | WS_CAPTION, 940, 20, 300, 280,
                                 mainWindow, nullptr, instance, nullptr);
  if (!palette) return false;
  windowNames[palette] = "palette";
  HWND palettePane = CreateNamed("palette_pane", kPaneClass, WS_VSCROLL, 10, 10, 270, 220, palette);
  CreateNamed("palette_inner", kPlainClass, 0, 20, 70, 200, 110, palettePane);
  // The same below it, made without WS_POPUP: GetParent does not lead from it to its owner.
  HWND toolPalette = CreateWindowExW(0, kPaletteClass, L"Wheel fixture tool palette", WS_OVERLAPPED | WS_CAPTION, 940,
                                     330, 300, 280, mainWindow, nullptr, instance, nullptr);
  if (!toolPalette) return false;
  windowNames[toolPalette] = "tool_palette";
  HWND toolPane = CreateNamed("tool_pane", kPaneClass, WS_VSCROLL, 10, 10, 270, 220, toolPalette);
  CreateNamed("tool_inner", kPlainClass, 0, 20, 70, 200, 110, toolPane);
  // And a pop-up below that never activates (WS_EX_NOACTIVATE): the focus must not follow into it.
  HWND noactPalette = CreateWindowExW(WS_EX_NOACTIVATE, kPaletteClass, L"Wheel fixture quiet palette",
                                      WS_POPUP | WS_CAPTION, 940, 640, 300, 280, mainWindow, nullptr, instance, nullptr);
  if (!noactPalette) return false;
  windowNames[noactPalette] = "noact_palette";
  HWND noactPane = CreateNamed("noact_pane", kPaneClass, WS_VSCROLL, 10, 10, 270, 220, noactPalette);
  CreateNamed("noact_inner", kPlainClass, 0, 20, 70, 200, 110, noactPane);

  ShowWindow(mainWindow, SW_SHOW);
  UpdateWindow(mainWindow);
  ShowWindow(palette, SW_SHOWNOACTIVATE);
  UpdateWindow(palette);
  ShowWindow(toolPalette, SW_SHOWNOACTIVATE);
  UpdateWindow(toolPalette);
  ShowWindow(noactPalette, SW_SHOWNOACTIVATE);
  UpdateWindow(noactPalette);
  SetForegroundWindow(mainWindow);
  for (const auto& [window, name] : windowNames) {
    if (name == "home") SetFocus(window);
  }
  return true;
}

UINT LifetimeMs() {
  wchar_t text[16]{};
  const DWORD length = GetEnvironmentVariableW(L"WHEEL_FIXTURE_LIFETIME_MS", text, 16);
  const unsigned long asked = length > 0 && length < 16 ? wcstoul(text, nullptr, 10) : 0;
  return asked > 0 ? static_cast<UINT>(asked) : kLifetimeMs;
}

bool ServiceRuns() {
  vorlix::win::UniqueEvent quit(OpenEventW(SYNCHRONIZE, FALSE, vorlix::hook::exports::kQuitEventName));
  return static_cast<bool>(quit);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR commandLineTail, int) {
  driven = commandLineTail != nullptr && *commandLineTail != L'\0';
  const wchar_t* logPath = driven ? commandLineTail : kDefaultLogFile;
  logFile.reset(CreateFileW(logPath, GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                            nullptr));
  if (!logFile) return 2;
  UINT lines = 0;
  if (!SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &lines, 0)) lines = 3;
  Log("lines " + std::to_string(static_cast<int>(lines)));
  UINT chars = 0;
  if (!SystemParametersInfoW(SPI_GETWHEELSCROLLCHARS, 0, &chars, 0)) chars = 3;
  Log("chars " + std::to_string(static_cast<int>(chars)));
  Log(std::string("service ") + (ServiceRuns() ? "yes" : "no"));
  if (!BuildWindows()) return 3;
  LogRectangles();
  if (driven) SetTimer(mainWindow, kLifetimeTimer, LifetimeMs(), nullptr);
  Log("ready");

  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return sentinelReached || !driven ? 0 : 1;
}
