// The one case-insensitive comparison of the configuration program's lists. The program compares
// as the C run time's _wcsicmp does in the default "C" locale, which it never changes: only the
// letters A-Z fold to a-z, and the UTF-16 units then compare by value. Every order and duplicate
// test of the lists goes through here, so that they all agree.
#pragma once

#include <string>
#include <string_view>

#include "settings_schema.h"

namespace vorlix::cfg {

using Char = schema::Char;
// Text exactly as the system's "W" functions give it: UTF-16 units, no conversion.
using Text = std::u16string;
using TextView = std::u16string_view;

// Below 0, 0 or above 0, as a is ordered before, with or after b.
int CompareNoCaseAtoZ(TextView a, TextView b);

inline bool EqualNoCaseAtoZ(TextView a, TextView b) { return CompareNoCaseAtoZ(a, b) == 0; }

}  // namespace vorlix::cfg
