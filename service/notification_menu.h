// The notification-area icon's menu.
#pragma once

#include <windows.h>

namespace vorlix::service {

// Shows the menu at `at` (screen coordinates) for `owner`, the icon's window, and returns when it
// closes; the command chosen comes to `owner` as WM_COMMAND (notification_icon_ids.h).
void ShowNotificationMenu(HWND owner, POINT at, bool paused);

}  // namespace vorlix::service
