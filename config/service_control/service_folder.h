// The folder the configuration program drives the wheel service from: its own, where the service,
// the hook library and a 64-bit installation's x86\ companion lie beside it. Tests point it at an
// installation folder of their own, so that nothing another test left beside the test program
// (an x86\ folder, a library that a process still holds) reaches them.
#pragma once

#include <string>

// The full path of a file (or a relative path) in that folder.
std::wstring ServiceFolderFile(const std::wstring& relative);

// An empty folder restores the program's own. Clears what the controller knew of the old folder's
// service and library (see SetServiceFolderForTesting in service_controller.h).
void SetServiceFolderOverride(std::wstring folder);
