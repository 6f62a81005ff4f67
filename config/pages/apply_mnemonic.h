// The sheet's Apply button takes its access key on the "y": Alt+A is taken by the pages' Add
// buttons.
#pragma once

#include <string>

// Removes every '&' and puts one before the first 'Y' or 'y'; a text without one keeps no access
// key at all.
std::wstring MoveMnemonicToY(std::wstring text);
