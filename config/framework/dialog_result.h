// How a dialog procedure hands back a message's result: most messages through DWLP_MSGRESULT,
// a few as the procedure's own return value.
#pragma once

#include <windows.h>

INT_PTR ReturnDialogResult(HWND dialog, UINT message, bool handled, LRESULT result);
