// The companions' status. A 64-bit installation has two halves: the 64-bit service and, from x86\,
// the 32-bit one it runs as its companion (an ARM64 installation has three: x64\ and x86\ beside
// the ARM64 one). The service starts and stops its companions itself, so Start, Stop, Apply's
// restart and Restore defaults reach them all through the one service they drive; what is left
// here is telling the user when a companion is missing, and letting Start return with all up.
#pragma once

#include <windows.h>

#include "kernel_objects.h"

// True when this installation carries a 32-bit half and the service with this process id runs
// without its companion. Meaningful only while that service runs; false while its id is unknown.
// (For an ARM64 installation: without one of the companions it starts on this system.)
bool OnlyThe64BitHalfRuns(DWORD serviceProcessId);

// Which companions of the service with this process id run, and whether those are all that it
// starts on this system (those this installation carries and the system can run).
struct RunningCompanions {
  bool x64 = false;
  bool x86 = false;
  bool all = true;
};
RunningCompanions CompanionsOf(DWORD serviceProcessId);

// Waits, at most timeoutMs, until the service just started has its companion up, or has ended. At
// once when this installation has no 32-bit half.
void AwaitCompanionOf(const vorlix::win::UniqueProcess& service, DWORD serviceProcessId, DWORD timeoutMs);
