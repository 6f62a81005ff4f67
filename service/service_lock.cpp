#include "service_lock.h"

#include <windows.h>

#include "hook_exports.h"

namespace vorlix::service {

ServiceLock::ServiceLock() {
  win::UniqueMutex mutex(CreateMutexW(nullptr, FALSE, hook::exports::kServiceMutexName));
  if (!mutex) return;
  const DWORD taken = WaitForSingleObject(mutex.get(), 0);
  if (taken == WAIT_OBJECT_0 || taken == WAIT_ABANDONED) mutex_ = std::move(mutex);
}

ServiceLock::~ServiceLock() {
  if (mutex_) ReleaseMutex(mutex_.get());
}

bool OtherBitnessServiceRuns() {
  for (const hook::exports::Machine machine : hook::exports::kMachines) {
    if (machine != hook::exports::kRole &&
        win::UniqueMutex(OpenMutexW(SYNCHRONIZE, FALSE, hook::exports::ServiceMutexName(machine)))) {
      return true;
    }
  }
  return false;
}

}  // namespace vorlix::service
