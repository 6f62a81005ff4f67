// "Start Vorlix when I sign in": the Run value that the installer writes for the current user,
// naming the wheel service of one installation folder as a quoted path. The switch is on exactly
// when the value names this folder's service, so the installer's choice and the switch agree.
#pragma once

#include <windows.h>

#include <string>

namespace sign_in_start {

// Where Windows looks for the programs it starts at sign-in, and the value's name; the installer
// uses the same two.
inline constexpr const wchar_t* kRunKey = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
inline constexpr const wchar_t* kRunValue = L"Vorlix";

// The value's data for a service: its full path in quotes, as the installer writes it.
std::wstring CommandFor(const std::wstring& service);

// True when the Run value is a string naming `service` (quoted or not, in any letter case); a
// missing value, one of another type or one naming another folder's service reads as false.
bool IsOn(const std::wstring& service);

// Writes the value for `service` (replacing one that names another folder's service) or removes
// it. Throws MfcGenericException(IDS_ERR_WRITE_VALUE) when the key or the value cannot be written.
void Set(const std::wstring& service, bool on);

}  // namespace sign_in_start
