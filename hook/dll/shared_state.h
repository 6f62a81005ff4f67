// The one piece of state that every process with the hook library loaded sees alike: the installed
// hook and the process that installed it, and whether the service pauses Vorlix. Only the wheel
// service writes it, so it has no lock.
#pragma once

#include <windows.h>

#include <cstdint>

namespace vorlix::hook::dll {

HHOOK SharedHookHandle();
std::uint32_t SharedInstallerProcessId();
// FILETIME ticks of the installer's start, told apart from a later process with the same id.
std::uint64_t SharedInstallerCreationTime();
void SetSharedHookHandle(HHOOK hook);
void SetSharedInstaller(std::uint32_t processId, std::uint64_t creationTime);
bool SharedPaused();
void SetSharedPaused(bool paused);
std::uint32_t SharedSettingsGeneration();
// Tells every copy of this library that the settings may have changed.
void AdvanceSharedSettingsGeneration();

}  // namespace vorlix::hook::dll
