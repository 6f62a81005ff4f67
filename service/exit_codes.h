// How vorlix_run.exe ends. The configuration program only waits for the end; the codes are for
// whoever starts the service by hand or in a script. Kept clear of 5, which is what a crash
// (access violation) leaves in the low byte.
#pragma once

namespace vorlix::service {

enum ExitCode : int {
  kExitOk = 0,                   // stopped by the quit event, or defaults restored
  kExitBadCommandLine = 10,      // neither no argument nor "/restore"
  kExitLibraryUnavailable = 11,  // vorlix_hook.dll missing beside the program, or lacking an export
  kExitNoQuitEvent = 12,         // the quit event could not be created
  kExitAlreadyRunning = 13,      // another wheel service owns the quit event; nothing was installed
  kExitInstallFailed = 14,       // the hook could not be installed
  kExitWaitFailed = 15,          // waiting for the quit event failed; the hook was removed
  kExitRestoreFailed = 16,       // the settings could not be written
};

}  // namespace vorlix::service
