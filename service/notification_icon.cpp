#include "notification_icon.h"

#include <windowsx.h>

#include "icon_resources.h"
#include "notification_icon_ids.h"
#include "notification_menu.h"
#include "settings_program.h"
#include "system_function.h"

namespace vorlix::service {
namespace {

// The size the taskbar draws a small icon at. The service declares no DPI awareness, so its own
// metrics are those of 100 %; the taskbar scales with the system, so the size is asked for in the
// system's terms, for this question only (Windows 10 1607 and later; 100 % before).
int SmallIconSize() {
  using SetThreadContext = DPI_AWARENESS_CONTEXT(WINAPI*)(DPI_AWARENESS_CONTEXT);
  using DpiForSystem = UINT(WINAPI*)();
  using MetricsForDpi = int(WINAPI*)(int, UINT);
  const auto setContext = win::SystemFunction<SetThreadContext>(L"user32.dll", "SetThreadDpiAwarenessContext");
  const auto dpiForSystem = win::SystemFunction<DpiForSystem>(L"user32.dll", "GetDpiForSystem");
  const auto metricsForDpi = win::SystemFunction<MetricsForDpi>(L"user32.dll", "GetSystemMetricsForDpi");
  if (setContext == nullptr || dpiForSystem == nullptr || metricsForDpi == nullptr) {
    return GetSystemMetrics(SM_CXSMICON);
  }
  const DPI_AWARENESS_CONTEXT previous = setContext(DPI_AWARENESS_CONTEXT_SYSTEM_AWARE);
  const int size = metricsForDpi(SM_CXSMICON, dpiForSystem());
  if (previous != nullptr) setContext(previous);
  return size > 0 ? size : GetSystemMetrics(SM_CXSMICON);
}

win::UniqueIcon LoadOwnIcon(int id, int size) {
  return win::UniqueIcon(static_cast<HICON>(
      LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(id), IMAGE_ICON, size, size, LR_DEFAULTCOLOR)));
}

HINSTANCE OwnInstance() { return GetModuleHandleW(nullptr); }

}  // namespace

NotificationIcon::NotificationIcon(PauseState& pause, const ServedPrograms& served)
    : pause_(pause),
      served_(served),
      taskbarCreated_(RegisterWindowMessageW(L"TaskbarCreated")),
      self_(std::make_shared<NotificationIcon*>(this)) {
  const int size = SmallIconSize();
  runningImage_ = LoadOwnIcon(IDI_VORLIX_RUNNING, size);
  pausedImage_ = LoadOwnIcon(IDI_VORLIX_PAUSED, size);
  WNDCLASSEXW windowClass{};
  windowClass.hInstance = OwnInstance();
  windowClass.lpszClassName = kNotificationWindowClass;
  // A hidden top-level window rather than a message-only one: only top-level windows hear the
  // taskbar's TaskbarCreated broadcast.
  if (!RegisterWindowClass(windowClass) ||
      !CreateOwnWindow(WS_EX_TOOLWINDOW, kNotificationWindowClass, L"Vorlix", WS_POPUP, OwnInstance())) {
    return;
  }
  pause_.Listen([weak = std::weak_ptr<NotificationIcon*>(self_)](bool) {
    if (const std::shared_ptr<NotificationIcon*> icon = weak.lock()) (*icon)->Tell(NIM_MODIFY);
  });
  // Fails when no taskbar runs yet (a service started at sign-in): TaskbarCreated adds it then.
  Tell(NIM_ADD);
}

NotificationIcon::~NotificationIcon() {
  self_.reset();
  if (Handle() != nullptr) {
    // Asked even when adding seemed to fail: a busy taskbar can time out and still add the icon.
    NOTIFYICONDATAW data = IconData();
    data.uFlags = 0;
    Shell_NotifyIconW(NIM_DELETE, &data);
  }
  Destroy();
  UnregisterClassW(kNotificationWindowClass, OwnInstance());
}

NOTIFYICONDATAW NotificationIcon::IconData() const {
  NOTIFYICONDATAW data{};
  data.cbSize = sizeof data;
  data.hWnd = Handle();
  data.uID = kNotificationIconId;
  data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP | NIF_SHOWTIP;
  data.uCallbackMessage = kNotificationCallbackMessage;
  data.hIcon = pause_.paused() ? pausedImage_.get() : runningImage_.get();
  lstrcpynW(data.szTip, IconTooltip(served_, pause_.paused()).c_str(), ARRAYSIZE(data.szTip));
  return data;
}

bool NotificationIcon::Tell(DWORD message) {
  NOTIFYICONDATAW data = IconData();
  if (message == NIM_MODIFY && !added_) return false;
  const bool told = Shell_NotifyIconW(message, &data) != FALSE;
  if (message != NIM_ADD || !told) return told;
  added_ = true;
  // Version 4: the keyboard's context-menu key and Shift+F10 come as WM_CONTEXTMENU, a click and
  // Enter as NIN_SELECT and NIN_KEYSELECT.
  data.uVersion = NOTIFYICON_VERSION_4;
  Shell_NotifyIconW(NIM_SETVERSION, &data);
  return true;
}

LRESULT NotificationIcon::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == kNotificationCallbackMessage) {
    OnTaskbarEvent(LOWORD(lParam), POINT{GET_X_LPARAM(wParam), GET_Y_LPARAM(wParam)});
    return 0;
  }
  if (message == WM_COMMAND) {
    OnCommand(LOWORD(wParam));
    return 0;
  }
  if (message == taskbarCreated_ && taskbarCreated_ != 0) {
    // A new taskbar knows no icon of ours, whatever the old one had.
    added_ = false;
    Tell(NIM_ADD);
    return 0;
  }
  return DefWindowProcW(Handle(), message, wParam, lParam);
}

void NotificationIcon::OnTaskbarEvent(UINT event, POINT anchor) {
  switch (event) {
    case WM_CONTEXTMENU:
      ShowNotificationMenu(Handle(), anchor, pause_.paused());
      break;
    case NIN_SELECT:
    case NIN_KEYSELECT:
    case WM_LBUTTONDBLCLK:
      OnCommand(kCommandSettings);
      break;
    default:
      break;
  }
}

void NotificationIcon::OnCommand(UINT command) {
  switch (command) {
    case kCommandTogglePause:
      pause_.Toggle();
      break;
    case kCommandSettings:
      OpenSettings();
      break;
    case kCommandStop:
      // Ends the service's wait as its quit event does: the hook goes, the companions are stopped.
      PostQuitMessage(0);
      break;
    default:
      break;
  }
}

void NotificationIcon::OpenSettings() {
  if (settingsStarting_ && WaitForInputIdle(settingsStarting_.get(), 0) == WAIT_TIMEOUT) return;
  settingsStarting_ = OpenSettingsProgram();
}

}  // namespace vorlix::service
