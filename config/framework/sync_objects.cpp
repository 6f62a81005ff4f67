#include "sync_objects.h"

#include <string>

#include "exception.h"

CMutex::CMutex(BOOL initiallyOwn, LPCWSTR name) : m_hMutex(::CreateMutexW(nullptr, initiallyOwn, name)) {
  if (!m_hMutex) {
    const DWORD error = ::GetLastError();
    throw CResourceException(L"Could not create the mutex " + std::wstring(name != nullptr ? name : L"") +
                             L" (error " + std::to_wstring(error) + L").");
  }
}

CMutex::~CMutex() = default;

BOOL CMutex::Lock(DWORD timeout) {
  const DWORD result = ::WaitForSingleObject(m_hMutex.get(), timeout);
  return (result == WAIT_OBJECT_0 || result == WAIT_ABANDONED) ? TRUE : FALSE;
}

BOOL CMutex::Unlock() { return ::ReleaseMutex(m_hMutex.get()); }
