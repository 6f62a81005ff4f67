// Who may take the foreground: SetForegroundWindow's conditions, and the two calls by which the
// foreground process locks the foreground or lends its right to another process.
#include "simulated_desktop.h"

namespace vorlix::hook::sim {

void ThreadInputs::InputTo(std::uint32_t process) {
  lastInputProcess = process;
  // "The process specified by the dwProcessId parameter loses the ability to set the foreground
  // window the next time that ... the user generates input, unless the input is directed at that
  // process".
  if (allowedProcess != process) allowedProcess = 0;
}

std::uint32_t ThreadInputs::ForegroundProcess() {
  const WindowState* front = desk_.windows.Find(foreground);
  return front != nullptr ? front->processId : 0;
}

bool ThreadInputs::MaySetForeground(std::uint32_t process) {
  const Processes& processes = desk_.processes;
  // All of: a desktop application, no lock by the foreground process, no menu active.
  if (processes.IsStoreApp(process) || foregroundLocked || menuActive) return false;
  // And at least one of the others.
  const std::uint32_t front = ForegroundProcess();
  return foregroundLockTimeoutExpired || front == 0 || process == front || processes.StartedBy(process, front) ||
         process == lastInputProcess || processes.IsDebugged(front) || processes.IsDebugged(process) ||
         allowedProcess == kAnyProcess || (allowedProcess != 0 && allowedProcess == process);
}

bool ThreadInputs::LockForeground(std::uint32_t process, bool lock) {
  // "The foreground process can call the LockSetForegroundWindow function".
  if (process != ForegroundProcess()) return false;
  foregroundLocked = lock;
  return true;
}

bool ThreadInputs::AllowForeground(std::uint32_t process, std::uint32_t allowed) {
  // "The function will fail if the calling process cannot set the foreground window."
  if (!MaySetForeground(process)) return false;
  allowedProcess = allowed;
  return true;
}

}  // namespace vorlix::hook::sim
