// Texts of the program's string table.
#pragma once

#include <windows.h>

#include <string>

// The module whose resources the program uses: the executable itself.
HINSTANCE AfxGetResourceHandle();

// The text of string `id`; throws CResourceException when the table has no such string.
std::wstring LoadResourceString(UINT id);
