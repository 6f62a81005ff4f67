// Texts of the program's string table.
#pragma once

#include <windows.h>

#include <initializer_list>
#include <string>

// The module whose resources the program uses: the executable itself.
HINSTANCE AfxGetResourceHandle();

// The text of string `id`; throws CResourceException when the table has no such string.
std::wstring LoadResourceString(UINT id);

// `pattern` with each "%1" … "%9" replaced by the argument of that number.
std::wstring FormatText(std::wstring pattern, std::initializer_list<std::wstring> arguments);

// String `id` with its "%1" … placeholders filled in; throws as LoadResourceString does.
std::wstring FormatResourceString(UINT id, std::initializer_list<std::wstring> arguments);
