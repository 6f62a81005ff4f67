#include "dialog_result.h"

INT_PTR ReturnDialogResult(HWND dialog, UINT message, bool handled, LRESULT result) {
  if (!handled) return FALSE;
  switch (message) {
    // The dialog manager takes these answers from the return value itself.
    case WM_INITDIALOG:
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
    case WM_COMPAREITEM:
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
    case WM_QUERYDRAGICON:
      return static_cast<INT_PTR>(result);
    default:
      if (dialog != nullptr && ::IsWindow(dialog)) ::SetWindowLongPtrW(dialog, DWLP_MSGRESULT, result);
      return TRUE;
  }
}
