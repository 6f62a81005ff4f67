// The library's attach to and detach from one process: what DllMain runs in the DLL.
#include "class_list.h"
#include "focus_transfer.h"
#include "library_entry.h"
#include "process_state.h"
#include "scroll_translation.h"
#include "settings_set.h"
#include "settings_store.h"

namespace vorlix::hook {

std::uint32_t ownProcessId = 0;

void AttachProcess(std::uint32_t processId) {
  ownProcessId = processId;
  ResetProcessSettings();
  platform::InitializeLock(settingsLock);
  platform::InitializeLock(subclassLock);
  platform::InitializeLock(scrollCarryLock);
  ResetScrollCarry();
}

void DetachProcess(DetachKind kind) {
  if (kind == DetachKind::processExit) return;
  platform::DeleteLock(scrollCarryLock);
  platform::DeleteLock(subclassLock);
  platform::DeleteLock(settingsLock);
  FreeSettingsSets();
  ClearSubclassTable();
}

}  // namespace vorlix::hook
