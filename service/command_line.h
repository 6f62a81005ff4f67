// The two command lines the configuration program starts the service with, and the one the
// installer and scripts stop it with.
#pragma once

namespace vorlix::service {

enum class Mode { kRunService, kRestoreDefaults, kStopService, kInvalid };

// tail: the command line after the program name, as wWinMain receives it.
Mode ParseCommandLine(const wchar_t* tail);

}  // namespace vorlix::service
