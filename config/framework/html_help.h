// The HTML Help runtime, loaded on first use. Without it help silently does nothing.
#pragma once

#include <windows.h>

#include <functional>

// The commands of HtmlHelpW that the program uses (MinGW has no htmlhelp.h).
inline constexpr UINT HH_DISPLAY_TOPIC = 0x0000;
inline constexpr UINT HH_HELP_CONTEXT = 0x000F;
inline constexpr UINT HH_DISPLAY_TEXT_POPUP = 0x000E;
inline constexpr UINT HH_CLOSE_ALL = 0x0012;

// The popup request of HH_DISPLAY_TEXT_POPUP, laid out as the runtime reads it; cbStruct is its
// size. -1 in a colour, margin or the point asks for the runtime's default.
struct HH_POPUP {
  int cbStruct;
  HINSTANCE hinst;
  UINT idString;
  LPCWSTR pszText;
  POINT pt;
  COLORREF clrForeground;
  COLORREF clrBackground;
  RECT rcMargins;
  LPCWSTR pszFont;
};

// HtmlHelpW of the runtime; null (and nothing shown) when the runtime or its entry is missing.
HWND CallHtmlHelp(HWND caller, LPCWSTR file, UINT command, DWORD_PTR data);

// Tests stand in for the runtime (Wine's has no popups); an empty function restores it.
using HtmlHelpCall = std::function<HWND(HWND caller, LPCWSTR file, UINT command, DWORD_PTR data)>;
void SetHtmlHelpForTesting(HtmlHelpCall call);
