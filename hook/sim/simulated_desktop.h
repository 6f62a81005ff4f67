// A desktop in memory for the hook logic's native tests, fuzzing and benchmarks. It answers the
// platform layer (sim_platform.cpp) from parts, one for each thing it models:
//   windows    the window tree: handles, parents, owners, children, procedures, the window at the
//              cursor (window_tree)
//   input      each thread's focus, active window and capture (shared by attached threads), the
//              foreground window and who may take it, ShowWindow, the keyboard state (thread_input,
//              thread_attachment, foreground_rights, show_window)
//   queues     posts and sends between threads and processes, and which of them fail (message_queues)
//   wheel      where the system delivers a turn of the wheel, the hook chain, the wheel settings
//              (wheel_delivery)
//   hooks      the chain of hooks of more than one machine type, and where each one runs (hook_chain)
//   display    monitors and their scale, each window's DPI awareness and each thread's DPI context
//              (display)
//   processes  the process the library runs in, integrity levels, app containers, which process
//              started which and which are debugged, the wheel service (processes)
//   registry   the current user's registry (registry)
//   locks      the library's locks and their misuse (lock_auditor)
//   log, calls what the hook did, and how many platform calls it made (message_log, call_counters)
// with the standard classes' window procedures (standard_procedures) and the system's comparisons
// of names (text_comparison). The Windows rules the parts keep, each with the documentation page or
// observation it rests on, are listed by part in WINDOWS_RULES.md beside them.
// One desktop is current at a time; creating one makes it current.
#pragma once

#include "call_counters.h"
#include "display.h"
#include "lock_auditor.h"
#include "message_log.h"
#include "message_queues.h"
#include "processes.h"
#include "registry.h"
#include "standard_procedures.h"
#include "text_comparison.h"
#include "thread_input.h"
#include "wheel_delivery.h"
#include "hook_chain.h"
#include "window_tree.h"

namespace vorlix::hook::sim {

class SimulatedDesktop {
 public:
  SimulatedDesktop();
  ~SimulatedDesktop();
  SimulatedDesktop(const SimulatedDesktop&) = delete;
  SimulatedDesktop& operator=(const SimulatedDesktop&) = delete;

  static SimulatedDesktop& Current();

  // The parts that consult others hold the desktop; those they consult are built before them.
  Processes processes;
  Registry registry;
  LockAuditor locks;
  CallCounters calls;
  MessageLog log;
  WindowTree windows{*this};
  ThreadInputs input{*this};
  MessageQueues queues{*this};
  WheelDelivery wheel{*this};
  HookChain hooks{*this};
  Display display{*this};

  // Forgets what the hook did so far (the log, the call counts, the lock entries), not the state.
  void ResetObservations();
};

}  // namespace vorlix::hook::sim
