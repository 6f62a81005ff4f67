// The pause hotkey as the Options page keeps it: a hotkey control's value (virtual-key code in the
// low byte, HOTKEYF_ modifier bits in the next), 0 for none. The wheel service registers it; the
// page only asks whether another program holds it before storing a new one.
#pragma once

#include <windows.h>

#include <string>

namespace pause_hotkey {

// The RegisterHotKey modifiers of a hotkey control's value.
UINT ModifiersOf(DWORD value);
UINT VirtualKeyOf(DWORD value);

// False when another program (or thread) holds the combination; the test registration is
// released at once. A value of 0 (none) is always free.
bool IsFree(DWORD value);

// The combination as the user reads it, such as "Ctrl+Alt+P".
std::wstring NameOf(DWORD value);

}  // namespace pause_hotkey
