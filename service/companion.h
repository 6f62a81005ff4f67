// The wheel service of another machine type that a service runs beside it: a hook library is
// loaded only into programs of its own machine type, so 32-bit programs need a 32-bit hook,
// installed by a 32-bit process (and on an ARM PC, x64 programs an x64 one).
#pragma once

#include <vector>

#include "companion_machines.h"
#include "companion_pause.h"
#include "kernel_objects.h"

namespace vorlix::service {

class Companion {
 public:
  // Starts "<kind's folder>\vorlix_run.exe /companion <our id>" and returns at once. Empty when
  // that program is absent or does not start; the caller serves its own machine type either way.
  // With `pause`, the companion follows it.
  static Companion StartIfPresent(const hook::CompanionKind& kind = hook::kX86Companion,
                                  const CompanionPauseSignal* pause = nullptr);

  Companion() = default;
  Companion(Companion&&) = default;
  Companion& operator=(Companion&&) = delete;
  bool started() const { return static_cast<bool>(process_); }
  // Waits, taking this thread's messages, until the companion says its hook is in, it has ended,
  // or kCompanionHookWaitMs have passed. False when a WM_QUIT or one of the `count` stopSignals
  // came first: the service is to stop.
  bool AwaitItsHook(const HANDLE* stopSignals, DWORD count) const;
  const hook::CompanionKind& kind() const { return *kind_; }
  // Asks the companion to stop and waits, for a bounded time, for its end: when the service has
  // ended, so has its companion, and a service started next can start its own.
  ~Companion();

 private:
  Companion(win::UniqueProcess process, win::UniqueEvent hooked, const hook::CompanionKind& kind)
      : process_(std::move(process)), hooked_(std::move(hooked)), kind_(&kind) {}

  // The process this service started: only it is ever asked to stop, and only while it runs. One
  // that ended at once (another 32-bit service runs, its library is missing) is no companion.
  win::UniqueProcess process_;
  // Created before the companion starts, so that it finds it; empty when the name is not ours.
  win::UniqueEvent hooked_;
  const hook::CompanionKind* kind_ = &hook::kX86Companion;
};

// The companions that a service of this build's machine type starts on a system that answers as
// `system` does (hook/interface/machine_queries.h asks the real one), each as StartIfPresent does,
// one after another: each is awaited (AwaitItsHook) before the next starts, so that the hooks go
// in in the order of hook::HookInstallationOrder. Only those that started. A stop signal or a
// WM_QUIT during a wait ends the start there; `stopped` then says so.
// With `pause`, each companion follows it.
std::vector<Companion> StartCompanions(const hook::SystemMachines& system, const CompanionPauseSignal* pause = nullptr,
                                       const HANDLE* stopSignals = nullptr, DWORD stopSignalCount = 0,
                                       bool* stopped = nullptr);

// In a companion, once its hook is in: tells the service with this process id, which started it.
void ReportCompanionHooked(DWORD serviceProcessId);

}  // namespace vorlix::service
