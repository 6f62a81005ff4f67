// The processes of the desktop as the library meets them: the one it runs in (its id, the calling
// thread, its main module and the library's heap there), each one's integrity level and app
// container, which decide whether the library is loaded into it at all, and the wheel service's
// process with its hook-installing thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace vorlix::hook::sim {

// Mandatory integrity levels, lowest first: a process posts to no window of a higher one.
enum class Integrity { low, medium, high, system };

class Processes {
 public:
  // ---- The process the library runs in, and the calling thread
  std::uint32_t processId = 1000;
  std::uint32_t threadId = 2000;
  std::u16string modulePath = u"C:\\Program Files\\Sample\\sample.exe";
  // Called with the running number of each allocation; true makes that allocation fail.
  std::function<bool(std::uint64_t)> allocationFails;
  std::uint64_t allocations = 0;
  // The library's heap: realloc semantics, failing where allocationFails says.
  void* Resize(void* block, std::size_t bytes);
  void Free(void* block);

  // ---- The wheel service and the state all processes share
  std::uint32_t installerProcessId = 0;
  bool servicePaused = false;
  std::uint32_t settingsGeneration = 0;
  // The wheel service's process and its hook-installing thread, where the hook procedure runs for a
  // process that takes no hook library.
  std::uint32_t serviceProcessId = 900;
  std::uint32_t serviceThreadId = 901;
  // The wheel service's: the library is loaded into no process above it.
  Integrity serviceIntegrity = Integrity::medium;

  // ---- Every process
  // Integrity of each process by id; unlisted processes run at medium, like a normal user's programs.
  std::vector<std::pair<std::uint32_t, Integrity>> integrities;
  // Processes that run in an app container (Store apps): no hook library is loaded into them.
  std::vector<std::uint32_t> appContainers;
  // Each process started by another, and the process that started it (SetForegroundWindow lets a
  // process started by the foreground process take the foreground).
  std::vector<std::pair<std::uint32_t, std::uint32_t>> startedBy;
  std::vector<std::uint32_t> debugged;  // processes being debugged
  bool StartedBy(std::uint32_t process, std::uint32_t parent) const;
  bool IsDebugged(std::uint32_t process) const;
  bool IsStoreApp(std::uint32_t process) const;
  Integrity IntegrityOf(std::uint32_t process) const;
  bool TakesHookLibrary(std::uint32_t process) const;
};

}  // namespace vorlix::hook::sim
