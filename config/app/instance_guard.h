// Lets one configuration program at a time show its sheet on a desktop: a named mutex serialises
// the instances, and a 4-byte named mapping holds the first instance's window handle.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

#include "sync_objects.h"
#include "kernel_objects.h"
#include "unique_handle.h"

class CInstanceGuard {
 public:
  // How long each step waits for the mutex. An instance holds it only across a few calls (making
  // a 4-byte mapping, activating a window), well under a second even on a machine busy logging
  // on; whoever holds it longer is hung or not an instance at all, and without a bound the new
  // instance would wait for ever and show nothing. Ten seconds is a wide margin over any working
  // instance and still an answer the user gets before giving up on the start.
  static constexpr DWORD kLockWaitMs = 10000;

  // Claims the guard, or joins it when another instance holds it. Throws MfcGenericException
  // ("Single instance error: ...") when the mutex or the shared memory cannot be set up, or the
  // mutex is not free within kLockWaitMs.
  CInstanceGuard(LPCWSTR id, HWND window);
  CInstanceGuard(const CInstanceGuard&) = delete;
  CInstanceGuard& operator=(const CInstanceGuard&) = delete;
  ~CInstanceGuard();

  // True when another instance was there first; its window, if it still has one, is brought
  // forward. Throws as the constructor does when the mutex is not free within kLockWaitMs.
  bool ActivatePrevious();

 private:
  friend struct InstanceGuardTestAccess;

  // Runs while the mutex is held.
  void MapSharedWindowCell(HWND window);
  DWORD* SharedCell() const { return static_cast<DWORD*>(m_pSharedWnd.get()); }

  std::wstring m_strMutexName;
  std::wstring m_strMemName;
  std::optional<CMutex> m_mutex;
  bool m_bFirst = false;
  vorlix::win::UniqueMapping m_hMapping;
  vorlix::win::UniqueMappedView m_pSharedWnd;
};
