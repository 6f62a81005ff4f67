#include "processes.h"

#include <algorithm>
#include <cstdlib>

namespace vorlix::hook::sim {

void* Processes::Resize(void* block, std::size_t bytes) {
  const std::uint64_t number = allocations++;
  if (allocationFails && allocationFails(number)) return nullptr;
  return std::realloc(block, bytes);
}

void Processes::Free(void* block) { std::free(block); }

Integrity Processes::IntegrityOf(std::uint32_t process) const {
  for (const auto& [id, level] : integrities) {
    if (id == process) return level;
  }
  return Integrity::medium;
}

bool Processes::TakesHookLibrary(std::uint32_t process) const {
  if (IntegrityOf(process) > serviceIntegrity) return false;
  return !IsStoreApp(process);
}

bool Processes::StartedBy(std::uint32_t process, std::uint32_t parent) const {
  return std::find(startedBy.begin(), startedBy.end(), std::make_pair(process, parent)) != startedBy.end();
}

bool Processes::IsDebugged(std::uint32_t process) const {
  return std::find(debugged.begin(), debugged.end(), process) != debugged.end();
}

bool Processes::IsStoreApp(std::uint32_t process) const {
  return std::find(appContainers.begin(), appContainers.end(), process) != appContainers.end();
}

}  // namespace vorlix::hook::sim
