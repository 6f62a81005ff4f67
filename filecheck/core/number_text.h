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

// The number times 100, rounded like RoundToInt16 but on the decimal digits themselves: in binary,
// 0.575 * 100 is 57.4999... and would round down although it is a half. No value when the text is
// not a number (as ParseRegionalNumber) or the result lies outside the int16 range.
std::optional<std::int16_t> RegionalNumberInHundredths(std::string_view text, std::string_view decimalSeparator);
// The same for the number the text begins with (as LeadingNumericValue); 0 when it begins with none.
std::optional<std::int16_t> LeadingNumberInHundredths(std::string_view text);

}  // namespace pkrverchk
