// The configuration program beside the service, as the notification-area icon opens it.
#pragma once

#include "kernel_objects.h"

namespace vorlix::service {

inline constexpr const wchar_t* kSettingsProgramFileName = L"vorlix_cfg.exe";

// Starts vorlix_cfg.exe from the service's own folder and lets it come to the foreground. When one
// already runs, the new one brings that one's window forward and ends (its single-instance guard):
// either way the user sees the configuration program. The process started, or none when it could
// not be started.
win::UniqueProcess OpenSettingsProgram();

}  // namespace vorlix::service
