// The load of the user's settings into this process's ProcessSettings and class lists: from the
// registry once, at the first wheel message the hook handles here.
#pragma once

#include <cstdint>

#include "platform.h"
#include "process_state.h"

namespace vorlix::hook {

using platform::Char;

// Loads the settings the first time it is called in this process; returns processActive.
bool LoadSettingsOnce();
// Back to the initial values, as at the library's attach to a process.
void ResetProcessSettings();
// False in the process that installed the hook; otherwise LoadSettingsOnce.
bool IsHookActiveHere();
// Adds one class rule to the lists its flag word names.
void DistributeRule(const Char* name, std::uint32_t flags);

}  // namespace vorlix::hook
