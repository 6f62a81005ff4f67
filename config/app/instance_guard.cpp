#include "instance_guard.h"

#include <array>

#include "mfc_generic_exception.h"
#include "resource.h"
#include "string_resource.h"

namespace {

constexpr const wchar_t* kMutexPrefix = L"si_mtx_";
constexpr const wchar_t* kMemPrefix = L"si_mem_";
// One window handle: 32 bits are all a window handle carries, in 32- and 64-bit programs alike.
constexpr DWORD kSharedSize = sizeof(DWORD);

// Characters of the caught error's own text that the composed message keeps.
constexpr UINT kCaughtMessageChars = 255;

constexpr DWORD kMillisecondsPerSecond = 1000;

DWORD ToCell(HWND window) { return static_cast<DWORD>(reinterpret_cast<ULONG_PTR>(window)); }

// Window handles are sign-extended from their 32 bits, as the system does between bitnesses.
HWND FromCell(DWORD cell) {
  return reinterpret_cast<HWND>(static_cast<LONG_PTR>(static_cast<LONG>(cell)));
}

// "Single instance error: " followed by the caught error's own text.
MfcGenericException SingleInstanceError(const CException& caught) {
  std::array<wchar_t, kCaughtMessageChars + 1> text{};
  std::wstring message = LoadResourceString(IDS_SINGLE_INSTANCE_ERROR);
  if (caught.GetErrorMessage(text.data(), static_cast<UINT>(text.size()))) {
    message += text.data();
  } else {
    message += LoadResourceString(IDS_UNKNOWN_ERROR);
  }
  return MfcGenericException(std::move(message));
}

MfcGenericException LockHeldElsewhere() {
  return MfcGenericException(
      FormatResourceString(IDS_ERR_GUARD_LOCK_HELD, {std::to_wstring(CInstanceGuard::kLockWaitMs / kMillisecondsPerSecond)}));
}

}  // namespace

CInstanceGuard::CInstanceGuard(LPCWSTR id, HWND window) {
  bool locked = false;
  try {
    m_strMutexName = std::wstring(kMutexPrefix) + id;
    m_strMemName = std::wstring(kMemPrefix) + id;
    m_mutex.emplace(FALSE, m_strMutexName.c_str());
    locked = m_mutex->Lock(kLockWaitMs) != FALSE;
    if (!locked) throw LockHeldElsewhere();
    MapSharedWindowCell(window);
    m_mutex->Unlock();
  } catch (const CException& e) {
    if (locked) m_mutex->Unlock();
    throw SingleInstanceError(e);
  }
}

void CInstanceGuard::MapSharedWindowCell(HWND window) {
  bool existed = false;
  m_hMapping = vorlix::win::UniqueMapping::CreateShared(m_strMemName.c_str(), kSharedSize, &existed);
  if (!m_hMapping) throw MfcGenericException(IDS_ERR_CREATE_MAPPING);
  m_bFirst = !existed;

  // Later instances only read the first one's window: they can never overwrite it.
  const DWORD access = m_bFirst ? FILE_MAP_ALL_ACCESS : FILE_MAP_READ;
  m_pSharedWnd.reset(::MapViewOfFile(m_hMapping.get(), access, 0, 0, 0));
  if (!m_pSharedWnd) {
    m_hMapping.reset();
    throw MfcGenericException(IDS_ERR_MAP_VIEW);
  }
  if (m_bFirst) *SharedCell() = ToCell(window);
}

bool CInstanceGuard::ActivatePrevious() {
  if (!m_mutex->Lock(kLockWaitMs)) throw SingleInstanceError(LockHeldElsewhere());
  if (m_bFirst) {
    m_mutex->Unlock();
    return false;
  }
  // 0 means the first instance is closing: there is nothing left to bring forward.
  if (const HWND previous = FromCell(*SharedCell())) {
    if (::IsIconic(previous)) ::ShowWindow(previous, SW_RESTORE);
    // The previous sheet may have a dialog open over it; that is what the user must see.
    ::SetForegroundWindow(::GetLastActivePopup(previous));
  }
  m_mutex->Unlock();
  return true;
}

CInstanceGuard::~CInstanceGuard() {
  // Cleared under the mutex, before the mapping closes, so that a start racing with this end
  // never activates a window that is about to disappear. Whoever holds the mutex past the bound
  // must not keep this program from ending: the cell is then cleared all the same.
  const bool locked = m_mutex->Lock(kLockWaitMs) != FALSE;
  if (m_bFirst) *SharedCell() = 0;
  m_pSharedWnd.reset();
  m_hMapping.reset();
  if (locked) m_mutex->Unlock();
  m_mutex.reset();
}
