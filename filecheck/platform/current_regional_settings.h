// The user's decimal separator and ANSI code page, asked of the system this program runs on.
#pragma once

#include "regional_settings.h"

namespace pkrverchk {

RegionalSettings CurrentRegionalSettings();

}  // namespace pkrverchk
