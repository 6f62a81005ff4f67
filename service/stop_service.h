// "vorlix_run.exe /stop": ends a running wheel service from outside, for installers and scripts.
#pragma once

#include "exit_codes.h"

namespace vorlix::service {

// Signals the quit event and waits, for a bounded time, until the service has ended.
// kExitOk when it ended, kExitNotRunning when there was none, kExitStopTimedOut when it outlived
// the wait, kExitNoQuitEvent when the event could not be opened or signalled.
ExitCode StopRunningService();

// Only the service that runs from this program's folder, as the hook library beside the program
// records it, by its own quit event (its companions end with it): kExitNotRunning when that
// library records none, whatever other service runs; kExitNoQuitEvent when it has no own event.
ExitCode StopServiceOfThisFolder();

}  // namespace vorlix::service
