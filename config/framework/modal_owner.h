// The owner of a modal window that the program opens: the top-level window of the given parent
// (or of the main window), then that window's last active popup. A dialog or file dialog opened
// while another modal dialog is up is thus owned by that dialog, which stays disabled meanwhile.
#pragma once

#include <windows.h>

class CWnd;

HWND AfxGetModalOwner(const CWnd* parent);
