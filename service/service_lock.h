// One wheel service per bitness and session, whichever folder it runs from. The hook library's
// shared section cannot say so: it exists once per library file, so a zip's copy and an installed
// one would each hook every program. A named mutex held for the service's whole life can: it is
// released only when its holder ends, however it ends.
#pragma once

#include "kernel_objects.h"

namespace vorlix::service {

class ServiceLock {
 public:
  // Takes this bitness's mutex when no other service holds it. A mutex abandoned by a service that
  // died is taken over.
  ServiceLock();
  ServiceLock(const ServiceLock&) = delete;
  ServiceLock& operator=(const ServiceLock&) = delete;
  ~ServiceLock();

  // False when another service of this bitness runs (or something else holds the mutex's name).
  bool held() const { return static_cast<bool>(mutex_); }

 private:
  win::UniqueMutex mutex_;
};

// Whether a service of another machine type runs in this session (it holds its mutex).
bool OtherBitnessServiceRuns();

}  // namespace vorlix::service
