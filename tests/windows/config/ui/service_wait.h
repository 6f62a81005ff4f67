// Waiting for the real wheel service in the sheet's and the Options page's tests, with this
// thread's messages handled meanwhile.
#pragma once

#include <windows.h>

// Handles this thread's messages for `ms` milliseconds.
void PumpMessagesFor(DWORD ms);
// Waits until exactly one service runs with its hook installed; its process id, or 0.
DWORD WaitForOneService();
