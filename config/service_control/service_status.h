// The status line's text while the wheel service runs: that it pauses Vorlix, or which kinds of
// program it serves.
#pragma once

#include <windows.h>

// The string id for the running service with this process id (0 while its id is unknown).
UINT RunningStatusId(DWORD serviceProcessId);
