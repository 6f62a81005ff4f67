#include "registry_dword.h"

#include "mfc_generic_exception.h"
#include "resource.h"

DWORD QueryDwordValue(HKEY key, LPCWSTR valueName, DWORD defaultValue) {
  DWORD type = REG_NONE;
  DWORD value = 0;
  DWORD size = sizeof(value);
  const LONG status = ::RegQueryValueExW(key, valueName, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size);
  // A REG_DWORD shorter than four bytes holds no whole number: it reads as the default too.
  if (status != ERROR_SUCCESS || type != REG_DWORD || size != sizeof(value)) return defaultValue;
  return value;
}

void SetDwordValue(HKEY key, LPCWSTR valueName, DWORD value) {
  const LONG status =
      ::RegSetValueExW(key, valueName, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof(value));
  if (status != ERROR_SUCCESS) throw MfcGenericException(IDS_ERR_WRITE_VALUE);
}
