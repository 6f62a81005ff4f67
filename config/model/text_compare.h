// The one case-insensitive comparison of the configuration program's lists. Two names are the same
// entry exactly when the registry holds them as one value name: it upper-cases each UTF-16 unit by
// the system's case table, across Unicode, so "Écran.exe" and "écran.exe" are one value. A list
// that told them apart would show two rows for one value, and deleting one row would delete the
// other's value too. Different names are ordered as the C run time's _wcsicmp orders them in its
// default locale (A-Z fold to a-z, so "_" sorts before letters); every other unit is ordered by its
// upper case. Every order and duplicate test of the lists goes through here, so that they all agree.
#pragma once

#include <string>
#include <string_view>

#include "settings_schema.h"

namespace vorlix::cfg {

using Char = schema::Char;
// Text exactly as the system's "W" functions give it: UTF-16 units, no conversion.
using Text = std::u16string;
using TextView = std::u16string_view;

// Below 0, 0 or above 0, as a is ordered before, with or after b; 0 exactly when the registry
// takes the two for one value name.
int CompareNamesNoCase(TextView a, TextView b);

inline bool EqualNamesNoCase(TextView a, TextView b) { return CompareNamesNoCase(a, b) == 0; }

}  // namespace vorlix::cfg
