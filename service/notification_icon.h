// The icon of the service the user starts in the notification area: it shows whether Vorlix runs
// or is paused, and its menu pauses, opens the settings and stops the service. It lives on the
// service's thread, whose wait dispatches its window's messages.
#pragma once

#include <windows.h>

#include <shellapi.h>

#include <exception>
#include <memory>

#include "icon_tooltip.h"
#include "kernel_objects.h"
#include "pause_state.h"
#include "unique_handle.h"
#include "window_base.h"

namespace vorlix::service {

class NotificationIcon : public win::WindowBase<NotificationIcon> {
 public:
  // Adds the icon at once when the taskbar is there, or when it comes (and whenever it comes back).
  // Follows `pause`, which outlives it; Pause and Resume toggle it.
  NotificationIcon(PauseState& pause, const ServedPrograms& served);
  // Takes the icon away, however the service ends its wait.
  ~NotificationIcon();

 private:
  friend class win::WindowBase<NotificationIcon>;

  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
  void OnFinalMessage() noexcept {}
  // A handler that threw leaves the icon as it was; the service goes on serving.
  void ReportUncaught(std::exception_ptr) noexcept {}

  void OnTaskbarEvent(UINT event, POINT anchor);
  void OnCommand(UINT command);
  void OpenSettings();
  // NIM_ADD or NIM_MODIFY with the current image and tooltip.
  bool Tell(DWORD message);
  NOTIFYICONDATAW IconData() const;

  PauseState& pause_;
  const ServedPrograms served_;
  const UINT taskbarCreated_;
  win::UniqueIcon runningImage_;
  win::UniqueIcon pausedImage_;
  bool added_ = false;
  // The configuration program this icon started last, until it takes input: a second request
  // meanwhile (the second click of a double-click) is the same one.
  win::UniqueProcess settingsStarting_;
  // Held by the pause state's listener, which must not reach an icon that is gone.
  std::shared_ptr<NotificationIcon*> self_;
};

}  // namespace vorlix::service
