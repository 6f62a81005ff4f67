// A program that imports the common controls without a manifest naming them: the loader then looks
// for comctl32.dll beside the program before the system's side-by-side copy.
#include <windows.h>
#include <commctrl.h>

int wmain() {
  INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_STANDARD_CLASSES};
  return ::InitCommonControlsEx(&controls) ? 0 : 1;
}
