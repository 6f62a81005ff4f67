#include "sync_objects.h"

#include <string>

#include "exception.h"
#include "framework_ids.h"
#include "string_resource.h"

CMutex::CMutex(BOOL initiallyOwn, LPCWSTR name)
    : m_hMutex(vorlix::win::UniqueMutex::Create(name, initiallyOwn != FALSE)) {
  if (!m_hMutex) {
    const DWORD error = ::GetLastError();
    throw CResourceException(
        FormatResourceString(AFX_IDP_CREATE_MUTEX_FAILED, {name != nullptr ? name : L"", std::to_wstring(error)}));
  }
}

CMutex::~CMutex() = default;

BOOL CMutex::Lock(DWORD timeout) { return m_hMutex.Wait(timeout) ? TRUE : FALSE; }

BOOL CMutex::Unlock() { return m_hMutex.Release() ? TRUE : FALSE; }
