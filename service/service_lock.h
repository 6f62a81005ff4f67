// One wheel service per bitness and session, whichever folder it runs from. The hook library's
// shared section cannot say so: it exists once per library file, so a zip's copy and an installed
// one would each hook every program. A named mutex held for the service's whole life can: it is
// released only when its holder ends, however it ends.
//
// Any program can take the mutex's name, though: hold the mutex, or create another kind of object
// under it. So the holder also records who it is (its process id and start time) in a small named
// mapping beside the mutex, and a newcomer that finds the mutex held gives way only when that
// record names a running wheel service.
#pragma once

#include <cstdint>

#include "kernel_objects.h"
#include "unique_handle.h"

namespace vorlix::service {

class ServiceLock {
 public:
  enum class Outcome {
    kHeld,          // this service holds the lock now
    kOtherService,  // a running wheel service holds it
    kNameTaken,     // a program that is no wheel service holds the name, or it is not a mutex
  };

  // Takes this bitness's mutex when no other service holds it. A mutex abandoned by a service that
  // died is taken over.
  ServiceLock();
  ServiceLock(const ServiceLock&) = delete;
  ServiceLock& operator=(const ServiceLock&) = delete;
  ~ServiceLock();

  Outcome outcome() const { return outcome_; }
  bool held() const { return outcome_ == Outcome::kHeld; }

 private:
  win::UniqueMutex mutex_;
  win::UniqueMapping recordMapping_;
  win::UniqueMappedView record_;
  Outcome outcome_ = Outcome::kNameTaken;
};

// What the holder keeps in the mapping. Both fields 0 while no service has written it.
struct ServiceRecord {
  std::uint32_t processId;
  std::uint32_t reserved;
  std::uint64_t startTime;
};

// Whether a service of another machine type runs in this session (it holds its mutex).
bool OtherBitnessServiceRuns();

}  // namespace vorlix::service
