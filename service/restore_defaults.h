// "vorlix_run.exe /restore": the settings key back to its defaults.
#pragma once

namespace vorlix::service {

// Writes the default behaviour switches and empties the class rules and the excluded programs.
// False when the key or one of its values could not be written.
bool RestoreDefaultSettings();

}  // namespace vorlix::service
