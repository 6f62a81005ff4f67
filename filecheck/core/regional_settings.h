// The user's regional number format and the ANSI code page, as the caller's platform reports them.
// The identification never asks the system itself, so it behaves the same in tests on any host.
#pragma once

#include <string>

namespace pkrverchk {

struct RegionalSettings {
  std::string decimalSeparator = ".";
  // Package files hold single-byte text of this code page; double-byte code pages change what
  // counts as one character.
  unsigned codePage = 1252;
};

}  // namespace pkrverchk
