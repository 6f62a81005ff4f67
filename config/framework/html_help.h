// The HTML Help runtime, loaded on first use. Without it help silently does nothing.
#pragma once

#include <windows.h>

#include <functional>

// HtmlHelpW of the runtime; null (and nothing shown) when the runtime or its entry is missing.
HWND CallHtmlHelp(HWND caller, LPCWSTR file, UINT command, DWORD_PTR data);

// Tests stand in for the runtime (Wine's has no popups); an empty function restores it.
using HtmlHelpCall = std::function<HWND(HWND caller, LPCWSTR file, UINT command, DWORD_PTR data)>;
void SetHtmlHelpForTesting(HtmlHelpCall call);
