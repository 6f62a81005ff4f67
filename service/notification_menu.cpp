#include "notification_menu.h"

#include "notification_icon_ids.h"
#include "unique_handle.h"

namespace vorlix::service {
namespace {

using win::UniqueMenu;

UniqueMenu BuildMenu(bool paused) {
  UniqueMenu menu(CreatePopupMenu());
  if (!menu) return menu;
  AppendMenuW(menu.get(), MF_STRING, kCommandTogglePause, paused ? L"&Resume" : L"&Pause");
  AppendMenuW(menu.get(), MF_STRING, kCommandSettings, L"&Settings...");
  AppendMenuW(menu.get(), MF_SEPARATOR, 0, nullptr);
  AppendMenuW(menu.get(), MF_STRING, kCommandStop, L"S&top Vorlix");
  // What a click on the icon does, shown in bold.
  SetMenuDefaultItem(menu.get(), kCommandSettings, FALSE);
  return menu;
}

}  // namespace

void ShowNotificationMenu(HWND owner, POINT at, bool paused) {
  const UniqueMenu menu = BuildMenu(paused);
  if (!menu) return;
  // Without the foreground the menu would not close when the user clicks elsewhere; the WM_NULL
  // after it makes the next menu open at the first click rather than the second.
  SetForegroundWindow(owner);
  const UINT alignment = GetSystemMetrics(SM_MENUDROPALIGNMENT) != 0 ? TPM_RIGHTALIGN : TPM_LEFTALIGN;
  TrackPopupMenuEx(menu.get(), alignment | TPM_BOTTOMALIGN | TPM_RIGHTBUTTON, at.x, at.y, owner, nullptr);
  PostMessageW(owner, WM_NULL, 0, 0);
}

}  // namespace vorlix::service
