#include <windows.h>

#include "library_entry.h"
#include "module_instance.h"

namespace vorlix::hook::dll {
namespace {

HINSTANCE moduleInstance = nullptr;

}  // namespace

HINSTANCE ModuleInstance() { return moduleInstance; }

}  // namespace vorlix::hook::dll

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID /*reserved*/) {
  switch (reason) {
    case DLL_PROCESS_ATTACH:
      // The hook keeps nothing per thread; without these calls the library is not entered for
      // every thread that starts or ends in every hooked process.
      DisableThreadLibraryCalls(instance);
      vorlix::hook::dll::moduleInstance = instance;
      vorlix::hook::AttachProcess(GetCurrentProcessId());
      break;
    case DLL_PROCESS_DETACH:
      vorlix::hook::DetachProcess();
      break;
    default:
      break;
  }
  return TRUE;
}
