// Gives the window that takes a redirected roll the keyboard focus, the way a dialog expects it.
#pragma once

#include <cstdint>

#include "class_list.h"
#include "library_entry.h"
#include "platform.h"

namespace vorlix::hook {

inline constexpr platform::LockId subclassLock = platform::LockId::subclass;
inline constexpr int kSubclassSlots = 10;

struct SubclassSlot {
  platform::Window window = platform::kNoWindow;  // none when the slot is free
  platform::Procedure savedProcedure = nullptr;
  // Cleared when the mask could not be taken out because someone subclassed the control over it:
  // the mask then stays in their chain and only forwards, until the window is destroyed.
  bool masking = false;
};

bool WantsFocus(platform::Window t);
bool WantsFocus(WindowClass& t);
// Called only after WantsFocus(t) returned true. The focus moves only within the calling thread and
// only inside the owner group of the foreground window (the top of its parent-and-owner chain):
// focusing a window of another top-level group would activate a window in the background. Nor does
// it move into a top-level window that never activates. The second form takes the calling thread's
// focus as already read.
void MoveFocusTo(platform::Window t);
void MoveFocusTo(platform::Window t, platform::Window focusNow);

// The select-all mask: while the dialog manager moves the focus, the control denies
// DLGC_HASSETSEL so that its text selection is kept.
bool InstallSelMask(platform::Window w);
void RemoveSelMask(platform::Window w);
// The mask's window procedure: forwards to the control's own and, while masking, takes
// DLGC_HASSETSEL out of its WM_GETDLGCODE answer; frees the slot at WM_NCDESTROY. A window the table
// does not hold answers 0.
LResult SelMaskProc(platform::Window w, std::uint32_t message, WParam wParam, LParam lParam);

// Frees every slot without touching the windows: the process is leaving (or a test starts over).
void ClearSubclassTable();

}  // namespace vorlix::hook
