// The one piece of state that every process with the hook library loaded sees alike: the installed
// hook and the process that installed it. Only the wheel service writes it, so it has no lock.
#pragma once

#include <windows.h>

#include <cstdint>

namespace vorlix::hook::dll {

HHOOK SharedHookHandle();
std::uint32_t SharedInstallerProcessId();
void SetSharedHookHandle(HHOOK hook);
void SetSharedInstallerProcessId(std::uint32_t processId);

}  // namespace vorlix::hook::dll
