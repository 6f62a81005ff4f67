#include "focus_transfer.h"

#include "class_list.h"
#include "scoped_lock.h"
#include "settings_store.h"

namespace vorlix::hook {

namespace {

constexpr const Char* kDialogClass = u"#32770";
// WM_NEXTDLGCTL's lParam: wParam is the control to focus, not a direction.
constexpr LParam kNextDlgCtlIsWindow = 1;

SubclassSlot subclassTable[kSubclassSlots];

bool BelongsToCallingThread(platform::Window w);
bool IsDialog(platform::Window w);
void MoveFocusInDialog(platform::Window dialog, platform::Window t);

}  // namespace

bool WantsFocus(platform::Window t) {
  if (processSettings.transferFocus) return !WindowMatches(NoFocusClasses, t);
  return WindowMatches(FocusClasses, t);
}

void MoveFocusTo(platform::Window t) {
  if (platform::FocusWindow() == t) return;
  // SetFocus and WM_NEXTDLGCTL only work within the thread's own input state.
  if (!BelongsToCallingThread(t)) return;
  for (platform::Window a = platform::ParentOf(t);; a = platform::ParentOf(a)) {
    if (a == platform::kNoWindow) {
      platform::SetFocusTo(t);
      return;
    }
    if (WindowMatches(NoFocusParentClasses, a)) return;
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
  return true;
}

void RemoveSelMask(platform::Window w) {
  if (w == platform::kNoWindow) return;  // free slots hold no window; none of them is w's
  ScopedLock held(subclassLock);
  for (SubclassSlot& slot : subclassTable) {
    if (slot.window != w) continue;
    slot.window = platform::kNoWindow;
    platform::ReplaceWindowProcedure(w, slot.savedProcedure);
    slot.savedProcedure = nullptr;
    return;
  }
}

LResult SelMaskProc(platform::Window w, std::uint32_t message, WParam wParam, LParam lParam) {
  LResult result = ForwardToSaved(w, message, wParam, lParam);
  if (message == platform::kWmGetDlgCode) result &= ~static_cast<LResult>(platform::kDlgcHasSetSel);
  return result;
}

LResult ForwardToSaved(platform::Window w, std::uint32_t message, WParam wParam, LParam lParam) {
  platform::Procedure saved = nullptr;
  {
    // Not held while the saved procedure runs: it may send messages that come back here.
    ScopedLock held(subclassLock);
    for (const SubclassSlot& slot : subclassTable) {
      if (slot.window == w && w != platform::kNoWindow) {
        saved = slot.savedProcedure;
        break;
      }
    }
  }
  if (saved == nullptr) return 0;
  return platform::CallProcedure(saved, w, message, wParam, lParam);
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
  const LResult code = platform::SendMessageTo(t, platform::kWmGetDlgCode, 0, 0);
  const bool hasSetSel = (code & platform::kDlgcHasSetSel) != 0;
  // Without the mask (table full, swap refused) the focus still moves; only the selection may go.
  if (hasSetSel) InstallSelMask(t);
  platform::SendMessageTo(dialog, platform::kWmNextDlgCtl, reinterpret_cast<WParam>(t), kNextDlgCtlIsWindow);
  if (hasSetSel) RemoveSelMask(t);
}

}  // namespace

}  // namespace vorlix::hook
