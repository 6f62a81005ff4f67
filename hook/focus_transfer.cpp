#include "focus_transfer.h"

#include "class_list.h"
#include "foreground_rule.h"
#include "process_state.h"
#include "scoped_lock.h"

namespace vorlix::hook {

namespace {

constexpr const Char* kDialogClass = u"#32770";
// WM_NEXTDLGCTL's lParam: wParam is the control to focus, not a direction.
constexpr LParam kNextDlgCtlIsWindow = 1;

SubclassSlot subclassTable[kSubclassSlots];

bool BelongsToCallingThread(platform::Window w);
bool IsDialog(platform::Window w);
void MoveFocusInDialog(platform::Window dialog, platform::Window t);
bool TakeOutOfTheChain(SubclassSlot& slot);
platform::Procedure SavedProcedureOf(platform::Window w, bool& masking);
void ReleaseSlotOf(platform::Window w);

}  // namespace

bool WantsFocus(platform::Window t) {
  WindowClass windowClass(t);
  return WantsFocus(windowClass);
}

bool WantsFocus(WindowClass& t) {
  if (CurrentSettings().transferFocus) return !WindowMatches(NoFocusClasses(), t);
  return WindowMatches(FocusClasses(), t);
}

void MoveFocusTo(platform::Window t) { MoveFocusTo(t, platform::FocusWindow()); }

void MoveFocusTo(platform::Window t, platform::Window focusNow) {
  if (focusNow == t) return;
  // SetFocus and WM_NEXTDLGCTL only work within the thread's own input state.
  if (!BelongsToCallingThread(t)) return;
  // Both activate t's top-level window. Within the owner group in front (a palette or a dialog owned
  // by the window the user works in, and that window again) that is the user's own work. With the
  // wheel routed by the pointer the hook also runs for turns over background windows: taking the
  // foreground (or flashing the taskbar) for them is not what a turn of the wheel asks for.
  if (TopAndMdiChild(t).top != TopAndMdiChild(platform::ForegroundWindow()).top) return;
  // A window that never activates (WS_EX_NOACTIVATE: an on-screen keyboard, a palette that leaves
  // the keyboard to its owner) does not become the foreground window when the user clicks it; the
  // activation that comes with the focus would bring it there all the same.
  if (platform::ExStyleOf(platform::RootOf(t)) & platform::kWsExNoActivate) return;
  for (platform::Window a = platform::ParentOf(t);; a = platform::ParentOf(a)) {
    if (a == platform::kNoWindow) {
      platform::SetFocusTo(t);
      return;
    }
    if (WindowMatches(NoFocusParentClasses(), a)) return;
    if (IsDialog(a)) {
      MoveFocusInDialog(a, t);
      return;
    }
  }
}

bool InstallSelMask(platform::Window w) {
  if (w == platform::kNoWindow) return false;
  ScopedLock held(subclassLock);
  SubclassSlot* freeSlot = nullptr;
  for (SubclassSlot& slot : subclassTable) {
    if (slot.window == w) return false;
    if (slot.window == platform::kNoWindow && freeSlot == nullptr) freeSlot = &slot;
  }
  if (freeSlot == nullptr) return false;
  const platform::Procedure previous = platform::ReplaceWindowProcedure(w, platform::SelMaskProcedure());
  if (previous == nullptr) return false;
  freeSlot->savedProcedure = previous;
  freeSlot->window = w;
  freeSlot->masking = true;
  return true;
}

void RemoveSelMask(platform::Window w) {
  if (w == platform::kNoWindow) return;  // free slots hold no window; none of them is w's
  bool leftInChain = false;
  {
    ScopedLock held(subclassLock);
    for (SubclassSlot& slot : subclassTable) {
      if (slot.window != w || !slot.masking) continue;
      leftInChain = !TakeOutOfTheChain(slot);
      break;
    }
  }
  // The control's chain now runs through this library for as long as the window lives: unloading
  // it would leave the window calling into freed code. Outside the lock: pinning takes the loader
  // lock.
  if (leftInChain) platform::PinLibrary();
}

LResult SelMaskProc(platform::Window w, std::uint32_t message, WParam wParam, LParam lParam) {
  bool masking = false;
  const platform::Procedure saved = SavedProcedureOf(w, masking);
  if (saved == nullptr) return 0;
  LResult result = platform::CallProcedure(saved, w, message, wParam, lParam);
  if (message == platform::kWmGetDlgCode && masking) result &= ~static_cast<LResult>(platform::kDlgcHasSetSel);
  // The handle may come back for another window, which must not find this window's procedure.
  if (message == platform::kWmNcDestroy) ReleaseSlotOf(w);
  return result;
}

void ClearSubclassTable() {
  for (SubclassSlot& slot : subclassTable) slot = SubclassSlot{};
}

namespace {

bool BelongsToCallingThread(platform::Window w) {
  std::uint32_t processId = 0;
  const std::uint32_t threadId = platform::ThreadAndProcessOf(w, processId);
  return threadId != 0 && threadId == platform::CurrentThreadId();
}

bool IsDialog(platform::Window w) {
  Char className[platform::kClassNameChars];
  if (platform::ClassNameOf(w, className, platform::kClassNameChars) == 0) return false;
  return platform::EqualNoCase(className, kDialogClass);
}

void MoveFocusInDialog(platform::Window dialog, platform::Window t) {
  if (!BelongsToCallingThread(dialog)) {
    // WM_NEXTDLGCTL would be a send to another thread, which waits for as long as that thread takes
    // no messages: a hung or busy dialog would freeze the program under the cursor. A send with a
    // timeout still stalls it, and a notify arrives after the mask is gone (and after the roll).
    // SetFocus does not wait and, since no dialog manager runs, selects nothing; only the dialog's
    // default button does not follow the focus.
    platform::SetFocusTo(t);
    return;
  }
  const LResult code = platform::SendMessageTo(t, platform::kWmGetDlgCode, 0, 0);
  const bool hasSetSel = (code & platform::kDlgcHasSetSel) != 0;
  // Without the mask (table full, swap refused) the focus still moves; only the selection may go.
  if (hasSetSel) InstallSelMask(t);
  platform::SendMessageTo(dialog, platform::kWmNextDlgCtl, reinterpret_cast<WParam>(t), kNextDlgCtlIsWindow);
  if (hasSetSel) RemoveSelMask(t);
}

// Puts the saved procedure back if the control's procedure is still the mask; false when someone
// subclassed the control over it, whose chain would be cut by that (the slot then only forwards).
bool TakeOutOfTheChain(SubclassSlot& slot) {
  const platform::Procedure mask = platform::SelMaskProcedure();
  if (platform::WindowProcedureOf(slot.window) == mask) {
    const platform::Procedure replaced = platform::ReplaceWindowProcedure(slot.window, slot.savedProcedure);
    if (replaced == mask) {
      slot = SubclassSlot{};
      return true;
    }
    // Subclassed between the look and the swap: theirs goes back on top, ours stays under it.
    if (replaced != nullptr) platform::ReplaceWindowProcedure(slot.window, replaced);
  }
  slot.masking = false;
  return false;
}

platform::Procedure SavedProcedureOf(platform::Window w, bool& masking) {
  if (w == platform::kNoWindow) return nullptr;
  // Not held while the saved procedure runs: it may send messages that come back here.
  ScopedLock held(subclassLock);
  for (const SubclassSlot& slot : subclassTable) {
    if (slot.window == w) {
      masking = slot.masking;
      return slot.savedProcedure;
    }
  }
  return nullptr;
}

void ReleaseSlotOf(platform::Window w) {
  ScopedLock held(subclassLock);
  for (SubclassSlot& slot : subclassTable) {
    if (slot.window == w) slot = SubclassSlot{};
  }
}

}  // namespace

}  // namespace vorlix::hook
