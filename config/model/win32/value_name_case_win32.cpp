#include <windows.h>

#include "value_name_case.h"

// The table the registry itself matches value names by; ntdll declares it in no header of ours.
extern "C" __declspec(dllimport) WCHAR NTAPI RtlUpcaseUnicodeChar(WCHAR c);

namespace vorlix::cfg {

Char UpperCaseAsRegistry(Char c) { return static_cast<Char>(RtlUpcaseUnicodeChar(static_cast<WCHAR>(c))); }

}  // namespace vorlix::cfg
