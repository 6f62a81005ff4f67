#include "installer_liveness.h"

#include "shared_state.h"
#include "kernel_objects.h"

namespace vorlix::hook::dll {

std::uint64_t ProcessCreationTime(HANDLE process) {
  FILETIME created{}, exited{}, kernel{}, user{};
  if (!GetProcessTimes(process, &created, &exited, &kernel, &user)) return 0;
  return (std::uint64_t{created.dwHighDateTime} << 32) | created.dwLowDateTime;
}

bool RecordedInstallerRuns() {
  const DWORD id = SharedInstallerProcessId();
  if (id == 0) return false;
  win::UniqueProcess process = win::UniqueProcess::Open(id, PROCESS_QUERY_LIMITED_INFORMATION | SYNCHRONIZE);
  // Windows before Vista knows only the full query right.
  if (!process) process = win::UniqueProcess::Open(id, PROCESS_QUERY_INFORMATION | SYNCHRONIZE);
  // A wheel service of this user can always be opened by this user: a process that cannot be
  // (another account's, a system process) has only been given the id of one that died.
  if (!process) return false;
  if (process.IsSignalled()) return false;
  const std::uint64_t created = ProcessCreationTime(process.get());
  return created == 0 || created == SharedInstallerCreationTime();
}

}  // namespace vorlix::hook::dll
