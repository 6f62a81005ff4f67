// Read access to the controller's state for the tests, and a shorter wait for the restore run.
#pragma once

#include "service_controller.h"

struct ServiceControllerTestAccess {
  static HANDLE QuitEvent(const CServiceController& c) { return c.m_hQuitEvent.get(); }
  static DWORD ServicePid(const CServiceController& c) { return c.m_dwServicePid; }
  static HMODULE HookLibrary(const CServiceController& c) { return c.m_hHookLib.get(); }
  static bool HasEntryPoints(const CServiceController& c) {
    return c.m_pfnGetQuitEventHandle != nullptr && c.m_pfnGetProcessID != nullptr;
  }
  static void SetRestoreWait(CServiceController& c, DWORD waitMs) { c.m_dwRestoreWaitMs = waitMs; }
};
