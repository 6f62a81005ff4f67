// What the user is told when the wheel service that Start ran ended at once: the meaning of its
// exit status, in the words of the configuration program.
#pragma once

#include <windows.h>

#include <string>

// The message for a service that ended with `exitCode` before it had its hook in; empty for 0 (it
// was stopped as it came up, which is no failure of its start).
std::wstring ServiceExitMessage(DWORD exitCode);
