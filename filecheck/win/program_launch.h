// Open: the package program or the text editor, named by its full path in quotes, with the
// checked file's path as the command tail.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

#include "file_check_result.h"

namespace pkrverchk {

// No value when the environment variable naming the folder is not set.
std::optional<std::wstring> ProgramForAction(OpenAction action);
// The program in quotes, so that a path with spaces cannot be taken for a shorter one, then one
// space and the path exactly as checked.
std::wstring ComposeCommandLine(const std::wstring& program, const std::wstring& path);
// Starts the program without waiting for it; the system's error code on failure, else 0.
DWORD StartProgram(const std::wstring& program, const std::wstring& commandLine);

}  // namespace pkrverchk
