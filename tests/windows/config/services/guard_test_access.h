// Read access to the guard's shared cell for the tests.
#pragma once

#include "instance_guard.h"

struct InstanceGuardTestAccess {
  static void* View(const CInstanceGuard& guard) { return guard.m_pSharedWnd.get(); }
  static DWORD Cell(const CInstanceGuard& guard) { return *guard.SharedCell(); }
  static bool First(const CInstanceGuard& guard) { return guard.m_bFirst; }
};
