// The message that tells a page to reload its settings from the registry, which the service's
// "/restore" run has just replaced. Both parameters are 0; a page answers 0.
#pragma once

#include <windows.h>

inline constexpr UINT WM_SETTINGS_RELOAD = WM_APP + 1;
