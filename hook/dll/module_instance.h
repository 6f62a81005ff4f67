// The library's own module handle, recorded at process attach: SetWindowsHookExW needs it so the
// system can load this same file into the processes it hooks.
#pragma once

#include <windows.h>

namespace vorlix::hook::dll {

HINSTANCE ModuleInstance();

}  // namespace vorlix::hook::dll
