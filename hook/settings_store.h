// The load of the user's settings into this process's ProcessSettings and class lists: from the
// registry at the first wheel message the hook handles here, and again at the first one after the
// settings generation has moved on.
#pragma once

#include <cstdint>

#include "platform.h"
#include "process_state.h"

namespace vorlix::hook {

using platform::Char;

// Loads the settings the first time it is called in this process, and again when it finds a new
// settings generation; returns processActive. A turn that finds the generation it loaded reads
// nothing. A reload is built aside and made current whole: until then, and when a turn of another
// thread is still using the set it would be built in, turns go on with the current set.
bool LoadSettingsOnce();
// Back to the initial values, as at the library's attach to a process.
void ResetProcessSettings();
// False in the process that installed the hook; otherwise LoadSettingsOnce.
bool IsHookActiveHere();
// Adds one class rule to the lists its flag word names.
struct SettingsSet;
void DistributeRule(SettingsSet& set, const Char* name, std::uint32_t flags);

}  // namespace vorlix::hook
