// The configuration program beside the service, as the notification-area icon opens it.
#pragma once

namespace vorlix::service {

inline constexpr const wchar_t* kSettingsProgramFileName = L"vorlix_cfg.exe";

// Starts vorlix_cfg.exe from the service's own folder and lets it come to the foreground. When one
// already runs, the new one brings that one's window forward and ends (its single-instance guard):
// either way the user sees the configuration program. False when it could not be started.
bool OpenSettingsProgram();

}  // namespace vorlix::service
