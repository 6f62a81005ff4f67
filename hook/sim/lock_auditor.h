// The library's critical sections in the process it runs in, audited: the hook must never enter a
// lock it has not initialised or while it holds another one, leave one it does not hold, or make a
// call that takes the loader lock while it holds one of its own.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "platform.h"

namespace vorlix::hook::sim {

struct LockState {
  bool initialized = false;
  int depth = 0;
  std::uint64_t enters = 0;
  std::uint64_t leaves = 0;
};

class LockAuditor {
 public:
  // ---- The platform layer's lock calls
  void Initialize(platform::LockId lock);
  void Delete(platform::LockId lock);
  void Enter(platform::LockId lock);
  void Leave(platform::LockId lock);
  // A call that takes the loader lock (GetModuleFileNameW, GetModuleHandleExW) is being made.
  void LoaderLockTaken();

  // ---- Observations
  std::array<LockState, platform::kLockCount> states{};
  const LockState& Of(platform::LockId id) const { return states[static_cast<std::size_t>(id)]; }
  std::uint64_t Enters() const;
  bool AnyHeld() const;
  bool AllLeft() const;  // none held, and each left as often as it was entered
  void ResetCounts();
  // A lock entered uninitialised or together with another, or left without being entered.
  std::uint64_t misuses = 0;
  // A call that takes the loader lock while one of the library's locks is held: another thread may
  // hold the loader lock and wait for ours.
  std::uint64_t loaderLockCallsUnderLock = 0;

 private:
  LockState& StateOf(platform::LockId id) { return states[static_cast<std::size_t>(id)]; }
};

}  // namespace vorlix::hook::sim
