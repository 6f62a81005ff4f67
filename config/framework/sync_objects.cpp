#include "sync_objects.h"

#include <string>

#include "exception.h"
#include "framework_ids.h"
#include "string_resource.h"

CMutex::CMutex(BOOL initiallyOwn, LPCWSTR name) : m_hMutex(::CreateMutexW(nullptr, initiallyOwn, name)) {
  if (!m_hMutex) {
    const DWORD error = ::GetLastError();
    throw CResourceException(
        FormatResourceString(AFX_IDP_CREATE_MUTEX_FAILED, {name != nullptr ? name : L"", std::to_wstring(error)}));
  }
}

CMutex::~CMutex() = default;

BOOL CMutex::Lock(DWORD timeout) {
  const DWORD result = ::WaitForSingleObject(m_hMutex.get(), timeout);
  return (result == WAIT_OBJECT_0 || result == WAIT_ABANDONED) ? TRUE : FALSE;
}

BOOL CMutex::Unlock() { return ::ReleaseMutex(m_hMutex.get()); }
