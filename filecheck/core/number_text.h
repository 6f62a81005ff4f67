// The three ways package files hold numbers in text, and the rounding into stored hundredths.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace pkrverchk {

// The whole text, surrounding spaces aside, must be a decimal number written with the user's
// decimal separator.
std::optional<double> ParseRegionalNumber(std::string_view text, std::string_view decimalSeparator);

// The whole text, surrounding spaces aside, must be a decimal number with a period.
std::optional<double> ParseInvariantNumber(std::string_view text);

// The number the text begins with (period as separator, optional exponent); 0 when it begins
// with none.
double LeadingNumericValue(std::string_view text);

// Nearest whole number, halves to the even neighbour; no value outside the int16 range.
std::optional<std::int16_t> RoundToInt16(double value);

}  // namespace pkrverchk
