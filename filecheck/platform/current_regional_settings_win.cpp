#include "current_regional_settings.h"

#include <windows.h>

namespace pkrverchk {

RegionalSettings CurrentRegionalSettings() {
  RegionalSettings settings;
  settings.codePage = ::GetACP();
  wchar_t separator[8] = {};
  if (::GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, separator, ARRAYSIZE(separator)) > 0) {
    // The files hold ANSI text, so the separator is compared in the same code page.
    char narrow[16] = {};
    const int length = ::WideCharToMultiByte(CP_ACP, 0, separator, -1, narrow, sizeof narrow, nullptr, nullptr);
    if (length > 1) settings.decimalSeparator.assign(narrow, static_cast<std::size_t>(length - 1));
  }
  return settings;
}

}  // namespace pkrverchk
