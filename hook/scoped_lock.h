// Holds one of the process's locks for a scope, so that every way out of a function leaves it.
#pragma once

#include "platform.h"

namespace vorlix::hook {

class ScopedLock {
 public:
  explicit ScopedLock(platform::LockId lock) : lock_(lock) { platform::EnterLock(lock_); }
  ~ScopedLock() { platform::LeaveLock(lock_); }
  ScopedLock(const ScopedLock&) = delete;
  ScopedLock& operator=(const ScopedLock&) = delete;

 private:
  platform::LockId lock_;
};

}  // namespace vorlix::hook
