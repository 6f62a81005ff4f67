// The two registry accessors of the behaviour switches: a read that never fails (an unusable
// value reads as its default) and a write that reports its failure to the user.
#pragma once

#include <windows.h>

// The stored DWORD, or `defaultValue` when the value is missing, unreadable, not four bytes long
// or of any type but REG_DWORD.
DWORD QueryDwordValue(HKEY key, LPCWSTR valueName, DWORD defaultValue);
// Throws MfcGenericException(123) when the value cannot be written.
void SetDwordValue(HKEY key, LPCWSTR valueName, DWORD value);
