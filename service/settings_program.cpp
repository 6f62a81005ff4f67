#include "settings_program.h"

#include <windows.h>

#include <string>

#include "hook_library.h"
#include "process_start.h"

namespace vorlix::service {

win::UniqueProcess OpenSettingsProgram() {
  const std::wstring program = hook::PathBesideProgram(kSettingsProgramFileName);
  // The click or menu choice that asks for it gives this process the right to set the foreground
  // window; the program started next (or the copy it hands over to) needs it, and its id is not
  // known before it runs. The grant lasts only until the next input.
  AllowSetForegroundWindow(ASFW_ANY);
  return win::StartProcess(program, L"\"" + program + L"\"").process;
}

}  // namespace vorlix::service
