// The command lines the configuration program starts the service with, the one the installer and
// scripts stop it with, and the one a 64-bit service starts its 32-bit companion with.
#pragma once

namespace vorlix::service {

enum class Mode { kRunService, kRunCompanion, kRestoreDefaults, kStopService, kReleaseFolder, kInvalid };

struct Command {
  Mode mode = Mode::kInvalid;
  unsigned long parentProcessId = 0;  // kRunCompanion only: the service whose end ends the companion
};

// tail: the command line after the program name, as wWinMain receives it.
Command ParseCommandLine(const wchar_t* tail);

}  // namespace vorlix::service
