// The operating-system check at start-up: Windows 2000 (NT 5.0) or later.
#pragma once

#include <windows.h>

#include <functional>

bool IsSupportedWindows();
// The rule itself, for a version record as GetVersionExW fills it.
bool IsSupportedVersion(const OSVERSIONINFOW& version);

// Tests stand in for GetVersionExW; an empty function restores it.
using VersionQuery = std::function<BOOL(OSVERSIONINFOW* version)>;
void SetVersionQueryForTesting(VersionQuery query);
