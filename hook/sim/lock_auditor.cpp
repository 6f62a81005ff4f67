#include "lock_auditor.h"

namespace vorlix::hook::sim {

void LockAuditor::Initialize(platform::LockId lock) {
  LockState& state = StateOf(lock);
  state.initialized = true;
  state.depth = 0;
}

void LockAuditor::Delete(platform::LockId lock) {
  LockState& state = StateOf(lock);
  if (!state.initialized || state.depth != 0) ++misuses;
  state.initialized = false;
}

void LockAuditor::Enter(platform::LockId lock) {
  LockState& state = StateOf(lock);
  if (!state.initialized) ++misuses;
  // The locks are never held together: that is what keeps them free of deadlock.
  for (const LockState& other : states) {
    if (&other != &state && other.depth != 0) ++misuses;
  }
  ++state.depth;
  ++state.enters;
}

void LockAuditor::Leave(platform::LockId lock) {
  LockState& state = StateOf(lock);
  if (state.depth == 0) ++misuses;
  --state.depth;
  ++state.leaves;
}

void LockAuditor::LoaderLockTaken() {
  if (AnyHeld()) ++loaderLockCallsUnderLock;
}

std::uint64_t LockAuditor::Enters() const {
  std::uint64_t total = 0;
  for (const LockState& lock : states) total += lock.enters;
  return total;
}

bool LockAuditor::AnyHeld() const {
  for (const LockState& lock : states) {
    if (lock.depth != 0) return true;
  }
  return false;
}

bool LockAuditor::AllLeft() const {
  for (const LockState& lock : states) {
    if (lock.depth != 0 || lock.enters != lock.leaves) return false;
  }
  return true;
}

void LockAuditor::ResetCounts() {
  for (LockState& lock : states) lock.enters = lock.leaves = 0;
}

}  // namespace vorlix::hook::sim
