// Hands a document or web address to the shell, which opens it with the handler the user chose.
#pragma once

#include <windows.h>
#include <shellapi.h>

#include <functional>

// ShellExecuteExW, or the tests' stand-in.
BOOL ShellOpen(SHELLEXECUTEINFOW& request);

// Tests see the request instead of a browser starting; an empty function restores the shell.
using ShellExecuteCall = std::function<BOOL(const SHELLEXECUTEINFOW& request)>;
void SetShellExecuteForTesting(ShellExecuteCall call);
