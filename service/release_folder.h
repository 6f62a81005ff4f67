// "vorlix_run.exe /release": readies this program's folder to be deleted or replaced by a package
// manager (Scoop), which removes the folder as a whole.
#pragma once

#include "exit_codes.h"

namespace vorlix::service {

// Stops the service that runs from this folder, and only that one (a service of another folder,
// an installed copy for example, runs on), then moves the hook libraries that programs still hold
// out of the folder, into the user's temporary folder, for deletion at the next log-on.
// Only regular files with the libraries' names that lie in this folder are deleted or moved; a
// folder, a link or a junction under such a name, or a subfolder that leads elsewhere, is left
// untouched. kExitOk when this folder's service ran and ended, kExitNotRunning when none ran
// from here, kExitStopTimedOut when it outlived the wait, kExitNoQuitEvent when it could not be
// asked to stop, kExitNotOurFile when a name was left untouched, kExitSetAsideFailed when a held
// library could be neither deleted nor moved.
ExitCode ReleaseProgramFolder();

}  // namespace vorlix::service
