#include <windows.h>

#include "library_entry.h"
#include "module_instance.h"

namespace vorlix::hook::dll {
namespace {

HINSTANCE moduleInstance = nullptr;

}  // namespace

HINSTANCE ModuleInstance() { return moduleInstance; }

}  // namespace vorlix::hook::dll

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved) {
  switch (reason) {
    case DLL_PROCESS_ATTACH:
      // The hook keeps nothing per thread, and it must not be entered for every thread that
      // starts or ends in every hooked process. The call fails only for a library with static
      // thread-local storage, which this one must never carry into its hosts: refuse to load.
      if (!DisableThreadLibraryCalls(instance)) return FALSE;
      vorlix::hook::dll::moduleInstance = instance;
      vorlix::hook::AttachProcess(GetCurrentProcessId());
      break;
    case DLL_PROCESS_DETACH:
      // The system also sends the detach after a refused attach: then there is nothing to undo.
      if (vorlix::hook::dll::moduleInstance == nullptr) break;
      // A non-null reserved argument means the process is ending rather than unloading us.
      vorlix::hook::DetachProcess(reserved != nullptr ? vorlix::hook::DetachKind::processExit
                                                      : vorlix::hook::DetachKind::unload);
      break;
    default:
      break;
  }
  return TRUE;
}
