#include "service_lock.h"

#include <windows.h>

#include "hook_exports.h"

namespace vorlix::service {

ServiceLock::ServiceLock() {
  win::UniqueMutex mutex = win::UniqueMutex::Create(hook::exports::kServiceMutexName);
  if (mutex.Wait(0)) mutex_ = std::move(mutex);
}

ServiceLock::~ServiceLock() {
  if (mutex_) mutex_.Release();
}

bool OtherBitnessServiceRuns() {
  for (const hook::exports::Machine machine : hook::exports::kMachines) {
    if (machine != hook::exports::kRole &&
        win::UniqueMutex::Open(hook::exports::ServiceMutexName(machine), SYNCHRONIZE)) {
      return true;
    }
  }
  return false;
}

}  // namespace vorlix::service
