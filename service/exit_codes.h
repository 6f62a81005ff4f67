// How vorlix_run.exe ends. The configuration program only waits for the end; the codes are for
// whoever starts the service by hand or in a script. Kept clear of 5, which is what a crash
// (access violation) leaves in the low byte.
#pragma once

namespace vorlix::service {

enum ExitCode : int {
  kExitOk = 0,                   // stopped by the quit event, defaults restored, or /stop saw it end
  kExitBadCommandLine = 10,      // none of no argument, "/restore", "/stop", "/release", "/companion <pid>"
  kExitLibraryUnavailable = 11,  // vorlix_hook.dll missing beside the program, or lacking an export
  kExitNoQuitEvent = 12,         // the quit event could not be created for another reason than kExitNameTaken
                                 // (/stop: it could not be opened or signalled)
  kExitAlreadyRunning = 13,      // a service of this bitness runs in this session; nothing was touched
  kExitInstallFailed = 14,       // the hook could not be installed
  kExitWaitFailed = 15,          // waiting for the quit event failed; the hook was removed
  kExitRestoreFailed = 16,       // the settings could not be written
  kExitNotRunning = 17,          // /stop: no wheel service was running
  kExitStopTimedOut = 18,        // /stop: the service was signalled but did not end in time
  kExitNoParent = 19,            // /companion: the parent service could not be opened (it has ended)
  kExitSetAsideFailed = 20,      // /release: a held hook library could be neither deleted nor moved
  kExitNotOurFile = 21,          // /release: a library's name is a folder or a link, or reached through one;
                                 // left untouched
  kExitNameTaken = 22,           // a program that is no wheel service holds a name the service needs
                                 // (its bitness's mutex, or the quit event); nothing was touched
};

}  // namespace vorlix::service
