// "vorlix_run.exe": owns the system-wide mouse hook until the quit event is signalled.
#pragma once

#include "exit_codes.h"

namespace vorlix::service {

// The service the user starts, of either bitness; it creates the quit event that tools stop it by.
ExitCode RunWheelService();
// "vorlix_run.exe /companion <pid>": the wheel service of the other bitness, tied to its parent.
ExitCode RunCompanionService(unsigned long parentProcessId);

}  // namespace vorlix::service
