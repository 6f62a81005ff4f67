// Opens (creating it on a fresh machine) the wheel utility's settings key with full access, as
// every page that edits the settings does.
#pragma once

#include <windows.h>

#include <functional>

#include "unique_handle.h"

// ERROR_SUCCESS and the open key in `key`, or the registry's error and `key` empty.
LONG OpenSettingsKey(vorlix::win::UniqueKey& key);

// Tests hand out a key of their own (one without write access, say) or fail the opening; an
// empty function restores the real key.
using SettingsKeyOpener = std::function<LONG(HKEY* key)>;
void SetSettingsKeyOpenerForTesting(SettingsKeyOpener opener);
