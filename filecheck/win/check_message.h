// Every message box and beep of the check window goes through here, so a test can answer them.
#pragma once

#include <windows.h>

#include <string>

namespace pkrverchk {

inline constexpr wchar_t kMessageTitle[] = L"XPS Peakmere file check";
inline constexpr UINT kMessageFlags = MB_OK | MB_ICONERROR;

using MessageBoxFunction = int(WINAPI*)(HWND, LPCWSTR, LPCWSTR, UINT);
using BeepFunction = BOOL(WINAPI*)(UINT);

int ShowCheckMessage(HWND owner, const std::wstring& text);
void SoundBeep();

// Tests put their own answerers here; null restores the system's.
void SetMessageBoxFunction(MessageBoxFunction function);
void SetBeepFunction(BeepFunction function);

}  // namespace pkrverchk
