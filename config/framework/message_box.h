// Every message box of the program goes through these, with the application title as caption.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

int AfxMessageBox(LPCWSTR text, UINT type = MB_OK, UINT helpId = 0);
// Throws CResourceException when the string table has no text `stringId`.
int AfxMessageBox(UINT stringId, UINT type = MB_OK, UINT helpId = static_cast<UINT>(-1));

// Tests answer the boxes instead of a user. An empty function restores the real MessageBoxW.
using MessageBoxResponder =
    std::function<int(HWND owner, const std::wstring& text, const std::wstring& caption, UINT type)>;
void SetMessageBoxResponderForTesting(MessageBoxResponder responder);
