#pragma once

#include <windows.h>

#include <string>

namespace pkrverchk {

// The module's file version from its version resource as major.minor.revision, each a plain
// number ("8.31.28" for 8.31.0028); empty when the module has no version resource.
std::wstring OwnVersionText(HMODULE module);

}  // namespace pkrverchk
