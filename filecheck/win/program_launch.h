// Open: the package program or the text editor, named by its full path in quotes, with the
// checked file's path in quotes as the command tail.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

#include "file_check_result.h"

namespace pkrverchk {

// No value when the environment variable naming the folder is not set.
std::optional<std::wstring> ProgramForAction(OpenAction action);
// Its file name, as a message names it; empty for no action.
std::string ProgramName(OpenAction action);
// The program and the checked path, each in quotes, so that neither a path with spaces is taken
// for a shorter one nor the checked file split into several arguments.
std::wstring ComposeCommandLine(const std::wstring& program, const std::wstring& path);
// Starts the program without waiting for it; the system's error code on failure, else 0.
DWORD StartProgram(const std::wstring& program, const std::wstring& commandLine);

}  // namespace pkrverchk
