// The operating-system check at start-up: whether this Windows is one the program supports, that is
// Windows 2000 (NT 5.0) or later. An older system gets a message and the program ends.
#pragma once

#include <windows.h>

#include <functional>

bool IsSupportedWindows();
// The rule itself, for a version record as GetVersionExW fills it.
bool IsSupportedVersion(const OSVERSIONINFOW& version);

// Tests stand in for GetVersionExW; an empty function restores it.
using VersionQuery = std::function<BOOL(OSVERSIONINFOW* version)>;
void SetVersionQueryForTesting(VersionQuery query);
