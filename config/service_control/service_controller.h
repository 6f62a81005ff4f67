// Watches, starts, stops and restores the wheel service. It runs while the process that the hook
// library records as the hook's installer runs vorlix_run.exe; it is stopped by its quit event.
#pragma once

#include <windows.h>

#include <string>

#include "hook_exports.h"
#include "kernel_objects.h"
#include "process_start.h"
#include "unique_handle.h"

class CServiceController {
 public:
  CServiceController() = default;
  CServiceController(const CServiceController&) = delete;
  CServiceController& operator=(const CServiceController&) = delete;
  // Unloads the library and closes the quit event through their owners.
  ~CServiceController() = default;

  // Brings the service's process and quit event up to date: opened once the service has its hook
  // in, closed once it is asked to stop or its process has ended (killed or crashed, it signals
  // nothing).
  void Refresh();
  bool IsRunning();
  // Starts "vorlix_run.exe" unless the service runs, and waits (bounded) for its hook; throws
  // MfcGenericException when it can't be run, or when it ended at once, with what its exit status
  // means.
  void Start();
  // Signals a running service to quit and waits, for a bounded time, for its end, keeping the
  // windows painted but dropping the user's input meanwhile.
  void Stop();
  // Stops a running service, has "vorlix_run.exe /restore" write the defaults, and starts the
  // service again if it ran. Throws MfcGenericException when the restore run failed (after the
  // service has been started again) or had not ended in time (the service is then left stopped).
  void RestoreDefaults();

  // The running service's process id; 0 while none runs or it has not installed its hook yet.
  DWORD ServiceProcessId() const { return m_dwServicePid; }

  // True while Stop waits: what its message pump dispatches must not look at the service then.
  bool IsBusy() const { return m_bBusy; }

  // Handles one queued message of this thread, dropping input and commands; false when none was
  // queued.
  static bool PumpOneFiltered();

 private:
  friend struct ServiceControllerTestAccess;
  friend void SetServiceFolderForTesting(std::wstring folder);

  bool LoadHookLibrary();
  void UnloadHookLibrary();
  void FindRunningService();
  void AwaitHookOf(const vorlix::win::StartedProcess& service, ULONGLONG deadline);
  void ForgetService();
  void WaitForServiceEnd(const vorlix::win::UniqueProcess& process);
  enum class RestoreOutcome { kDone, kFailed, kUnfinished };
  RestoreOutcome RunRestore() const;

  vorlix::win::UniqueModule m_hHookLib;
  // Only the two exports that tell whether the service runs and which process it is.
  vorlix::hook::exports::GetQuitEventHandleFn m_pfnGetQuitEventHandle = nullptr;
  vorlix::hook::exports::GetProcessIdFn m_pfnGetProcessID = nullptr;
  vorlix::win::UniqueEvent m_hQuitEvent;
  DWORD m_dwServicePid = 0;
  // The service's process once known: while it runs the service runs, its end is the service's
  // end, and no later process that gets the same id is ever taken for it.
  vorlix::win::UniqueProcess m_hServiceProcess;
  bool m_bBusy = false;
  // How long the restore run may take; tests shorten it.
  static constexpr DWORD kRestoreWaitMs = 30000;
  DWORD m_dwRestoreWaitMs = kRestoreWaitMs;
};

// The program's one controller, created at first use and destroyed at exit.
CServiceController& GetServiceController();

// Points the program's controller, and every controller after it, at another installation folder
// (an empty one: the program's own again), forgetting the service and library it knew.
void SetServiceFolderForTesting(std::wstring folder);
