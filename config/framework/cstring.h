// The framework's string type: the program's texts are UTF-16 throughout.
#pragma once

#include <string>

using CString = std::wstring;
