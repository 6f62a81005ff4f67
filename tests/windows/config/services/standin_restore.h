// What the restore stand-ins and their test agree on.
#pragma once

#include <windows.h>

namespace standin_restore {

// vorlix_run.exe's exit code for settings it could not write.
constexpr DWORD kFailedExitCode = 16;
// The hanging restore run ends when the test sets this event.
constexpr const wchar_t* kReleaseEventName = L"vorlix_test_release_restore";
// Bounds the hang should the test never release it.
constexpr DWORD kLongestHangMs = 60000;

}  // namespace standin_restore
