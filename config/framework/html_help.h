// The HTML Help runtime, loaded on first use. Without it help silently does nothing.
#pragma once

#include <windows.h>

// HtmlHelpW of the runtime; null (and nothing shown) when the runtime or its entry is missing.
HWND CallHtmlHelp(HWND caller, LPCWSTR file, UINT command, DWORD_PTR data);
