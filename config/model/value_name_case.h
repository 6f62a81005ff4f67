// The upper case of one UTF-16 unit as the registry takes it when it matches value names: the
// system's own table on Windows, the C library's Unicode table where the model runs natively.
#pragma once

#include "text_compare.h"

namespace vorlix::cfg {

Char UpperCaseAsRegistry(Char c);

}  // namespace vorlix::cfg
