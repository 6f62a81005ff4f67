// PKRverChk.exe: shows the check window and runs its events until it is closed. It reads no
// command-line arguments.
#include <windows.h>
#include <commctrl.h>

#include "check_window.h"
#include "current_regional_settings.h"
#include "library_search.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int showCommand) {
  vorlix::win::RestrictLibrarySearchToSystem();
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES};
  ::InitCommonControlsEx(&controls);

  const std::unique_ptr<pkrverchk::CheckWindow> window =
      pkrverchk::CheckWindow::Create(instance, pkrverchk::CurrentRegionalSettings(), true);
  if (!window) return 1;
  ::ShowWindow(window->Handle(), showCommand);
  ::UpdateWindow(window->Handle());

  MSG message;
  while (::GetMessageW(&message, nullptr, 0, 0) > 0) {
    if (window->PreTranslateMessage(message)) continue;
    ::TranslateMessage(&message);
    ::DispatchMessageW(&message);
  }
  return static_cast<int>(message.wParam);
}
