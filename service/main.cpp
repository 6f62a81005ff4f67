// vorlix_run.exe: a windowless GUI program, so starting it shows no console.
#include <windows.h>

#include "command_line.h"
#include "exit_codes.h"
#include "library_search.h"
#include "release_folder.h"
#include "restore_defaults.h"
#include "stop_service.h"
#include "wheel_service.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR commandLineTail, int) {
  vorlix::win::RestrictLibrarySearchToSystem();
  using namespace vorlix::service;
  const Command command = ParseCommandLine(commandLineTail);
  switch (command.mode) {
    case Mode::kRunService:
      return RunWheelService();
    case Mode::kRunCompanion:
      return RunCompanionService(command.parentProcessId);
    case Mode::kRestoreDefaults:
      return RestoreDefaultSettings() ? kExitOk : kExitRestoreFailed;
    case Mode::kStopService:
      return StopRunningService();
    case Mode::kReleaseFolder:
      return ReleaseProgramFolder();
    case Mode::kInvalid:
      break;
  }
  return kExitBadCommandLine;
}
