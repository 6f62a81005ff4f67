// Named kernel synchronisation objects.
#pragma once

#include <windows.h>

#include "kernel_objects.h"

class CMutex {
 public:
  // Creates or opens the mutex; throws CResourceException when neither is possible.
  CMutex(BOOL initiallyOwn, LPCWSTR name);
  CMutex(const CMutex&) = delete;
  CMutex& operator=(const CMutex&) = delete;
  ~CMutex();

  // TRUE once this thread owns the mutex, also when its previous owner ended without releasing it.
  BOOL Lock(DWORD timeout = INFINITE);
  BOOL Unlock();

 private:
  vorlix::win::UniqueMutex m_hMutex;
};
