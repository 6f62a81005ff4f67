// Writes a value through the system's native registry interface (ntdll's NtSetValueKey), which takes
// a counted name: the one way to store a value name with a NUL inside, which no Win32 call can
// write, read by name or delete.
#pragma once

#include <windows.h>

#include <winternl.h>

#include <string>

namespace vorlix::test {

// The NTSTATUS of NtSetValueKey (0 on success), or -1 when ntdll does not offer it.
inline LONG SetDwordUnderCountedName(HKEY key, const std::u16string& name, DWORD data) {
  using NtSetValueKeyFunction = LONG(NTAPI*)(HANDLE, UNICODE_STRING*, ULONG, ULONG, void*, ULONG);
  const auto setValue = reinterpret_cast<NtSetValueKeyFunction>(
      reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"ntdll.dll"), "NtSetValueKey")));
  if (setValue == nullptr) return -1;
  const auto bytes = static_cast<USHORT>(name.size() * sizeof(char16_t));
  std::u16string buffer = name;
  UNICODE_STRING counted{bytes, bytes, reinterpret_cast<wchar_t*>(buffer.data())};
  return setValue(key, &counted, 0, REG_DWORD, &data, sizeof data);
}

}  // namespace vorlix::test
