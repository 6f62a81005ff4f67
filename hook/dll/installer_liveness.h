// Whether the process recorded as the hook's installer still runs. The record outlives a service
// that was killed or crashed (for as long as any process keeps the library loaded), and its id may
// since have been given to an unrelated process: only the id and the creation time together name
// the installer.
#pragma once

#include <windows.h>

#include <cstdint>

namespace vorlix::hook::dll {

// FILETIME ticks of the process's start; 0 when the system does not tell.
std::uint64_t ProcessCreationTime(HANDLE process);
// False when nothing is recorded, or the recorded process has ended or is another one by now.
bool RecordedInstallerRuns();

}  // namespace vorlix::hook::dll
