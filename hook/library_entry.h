// What the hook DLL's shell (entry point, exports) calls into the portable hook logic, and the one
// thing the logic asks of the shell. Portable types only: the logic also runs against the simulated
// desktop in native tests.
#pragma once

#include <cstdint>

namespace vorlix::hook {

using WParam = std::uintptr_t;
using LParam = std::intptr_t;
using LResult = std::intptr_t;

// Why the library leaves a process: unloaded from a process that goes on, or the process ends.
enum class DetachKind { unload, processExit };

// Process attach and detach of the library: the per-process id and the locks are set up at attach.
// An unload deletes the locks and frees the class lists. At process exit nothing is touched: the
// other threads are already gone, perhaps in the middle of a heap call or holding one of our locks,
// and the system takes back the whole address space anyway.
void AttachProcess(std::uint32_t ownProcessId);
void DetachProcess(DetachKind kind = DetachKind::unload);

// The WH_MOUSE hook procedure. lParam points at the system's mouse hook record.
LResult MouseHookProc(int code, WParam wParam, LParam lParam);

// The installer's process id from the state that all processes share: provided by the DLL's shared
// data section on Windows, and by the simulated desktop in native tests.
std::uint32_t InstallerProcessId();
// Whether the wheel service pauses Vorlix, from the same shared state. Read on every wheel turn, so
// it is a plain read of memory: no lock, no system call.
bool ServicePaused();
// The settings generation from the same shared state: it moves on whenever the settings may have
// changed, and a process that has read them under another generation reads them again.
std::uint32_t SettingsGeneration();

}  // namespace vorlix::hook
