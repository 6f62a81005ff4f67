// "vorlix_run.exe": owns the system-wide mouse hook until the quit event is signalled.
#pragma once

#include "exit_codes.h"

namespace vorlix::service {

ExitCode RunWheelService();

}  // namespace vorlix::service
