#pragma once

#include <cstdint>
#include <string>

namespace pkrverchk {

// Versions are stored in hundredths: 610 is "6.10". The period never follows regional settings.
std::string FormatVersion(std::int16_t hundredths);

}  // namespace pkrverchk
