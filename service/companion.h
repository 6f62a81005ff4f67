// The 32-bit wheel service that a 64-bit one runs beside it: a hook library is loaded only into
// programs of its own bitness, so 32-bit programs need a 32-bit hook, installed by a 32-bit process.
#pragma once

#include "unique_handle.h"

namespace vorlix::service {

class Companion {
 public:
  // Starts "<kCompanionFolder>\vorlix_run.exe /companion <our id>" and returns at once. Empty when
  // that program is absent or does not start; the caller serves its own bitness either way.
  static Companion StartIfPresent();

  Companion() = default;
  Companion(Companion&&) = default;
  Companion& operator=(Companion&&) = delete;
  // Asks the companion to stop and waits, for a bounded time, for its end: when the service has
  // ended, so has its companion, and a service started next can start its own.
  ~Companion();

 private:
  explicit Companion(win::UniqueProcess process) : process_(std::move(process)) {}

  // The process this service started: only it is ever asked to stop, and only while it runs. One
  // that ended at once (another 32-bit service runs, its library is missing) is no companion.
  win::UniqueProcess process_;
};

}  // namespace vorlix::service
