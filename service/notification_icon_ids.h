// What the notification-area icon's window answers to: its class (how a tool finds it in the
// service's process), the message the taskbar sends it and its menu's commands.
#pragma once

#include <windows.h>

namespace vorlix::service {

inline constexpr const wchar_t* kNotificationWindowClass = L"Vorlix_NotificationIcon";
// The taskbar's notifications of our icon (NOTIFYICON_VERSION_4: the event in the low word of
// lParam, the anchor point in wParam).
inline constexpr UINT kNotificationCallbackMessage = WM_APP + 1;
// The service shows one icon; the pair of its window and this id names it to the taskbar.
inline constexpr UINT kNotificationIconId = 1;

// The menu's commands, as WM_COMMAND ids.
inline constexpr UINT kCommandTogglePause = 101;
inline constexpr UINT kCommandSettings = 102;
inline constexpr UINT kCommandStop = 103;

}  // namespace vorlix::service
