#include "full_screen_watch.h"

#include <shellapi.h>

namespace vorlix::service {
namespace {

// Slow: the foreground event catches most changes at once; the timer only those without one.
constexpr UINT kLookIntervalMs = 2000;

FullScreenWatch* activeWatch = nullptr;

void CALLBACK ForegroundChanged(HWINEVENTHOOK, DWORD, HWND, LONG, LONG, DWORD, DWORD) {
  if (activeWatch != nullptr) activeWatch->Look();
}

void CALLBACK LookAgain(HWND, UINT, UINT_PTR, DWORD) {
  if (activeWatch != nullptr) activeWatch->Look();
}

}  // namespace

NotificationState AskSystemForNotificationState() {
  QUERY_USER_NOTIFICATION_STATE state = QUNS_ACCEPTS_NOTIFICATIONS;
  if (FAILED(::SHQueryUserNotificationState(&state))) return NotificationState::acceptsNotifications;
  return static_cast<NotificationState>(state);
}

FullScreenWatch::FullScreenWatch(PauseState& state, NotificationQuery query)
    : pause_(state), query_(std::move(query)) {
  activeWatch = this;
  foregroundHook_ = ::SetWinEventHook(EVENT_SYSTEM_FOREGROUND, EVENT_SYSTEM_FOREGROUND, nullptr, &ForegroundChanged,
                                      0, 0, WINEVENT_OUTOFCONTEXT | WINEVENT_SKIPOWNPROCESS);
  timer_ = ::SetTimer(nullptr, 0, kLookIntervalMs, &LookAgain);
  Look();
}

FullScreenWatch::~FullScreenWatch() {
  if (timer_ != 0) ::KillTimer(nullptr, timer_);
  if (foregroundHook_ != nullptr) ::UnhookWinEvent(foregroundHook_);
  activeWatch = nullptr;
}

void FullScreenWatch::Look() { pause_.Observe(query_()); }

}  // namespace vorlix::service
