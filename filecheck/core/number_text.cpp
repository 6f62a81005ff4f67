#include "number_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

namespace pkrverchk {
namespace {

constexpr char kSpace = ' ';

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view TrimSpaces(std::string_view text) {
  while (!text.empty() && text.front() == kSpace) text.remove_prefix(1);
  while (!text.empty() && text.back() == kSpace) text.remove_suffix(1);
  return text;
}

// `ascii` holds only a sign, digits, at most one period and an optional exponent, all checked.
double ConvertChecked(const std::string& ascii) {
  double value = 0;
  std::string_view rest = ascii;
  bool negative = false;
  if (!rest.empty() && (rest.front() == '-' || rest.front() == '+')) {
    negative = rest.front() == '-';
    rest.remove_prefix(1);
  }
#if defined(__cpp_lib_to_chars)
  const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), value);
  if (error == std::errc::result_out_of_range) value = HUGE_VAL;
  (void)end;
#else
  // libc++ 19 (the arm64 preset) converts no floating point in from_chars. The programs never set
  // a locale, so strtod reads the period as the C locale does; it overflows to HUGE_VAL as above
  // and underflows towards 0.
  value = std::strtod(std::string(rest).c_str(), nullptr);
#endif
  return negative ? -value : value;
}

// Sign, digits, separator, digits: at least one digit. Returns the ASCII form with a period.
std::optional<std::string> PlainDecimal(std::string_view text, std::string_view separator) {
  std::string ascii;
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
    ascii += text.front();
    text.remove_prefix(1);
  }
  bool digits = false;
  bool separated = false;
  while (!text.empty()) {
    if (IsDigit(text.front())) {
      ascii += text.front();
      digits = true;
      text.remove_prefix(1);
    } else if (!separated && !separator.empty() && text.substr(0, separator.size()) == separator) {
      ascii += '.';
      separated = true;
      text.remove_prefix(separator.size());
    } else {
      return std::nullopt;
    }
  }
  if (!digits) return std::nullopt;
  return ascii;
}

// The number the text begins with, in the checked ASCII form; empty when it begins with none.
std::string LeadingNumber(std::string_view text) {
  while (!text.empty() && text.front() == kSpace) text.remove_prefix(1);
  std::string ascii;
  std::size_t at = 0;
  if (at < text.size() && (text[at] == '-' || text[at] == '+')) ascii += text[at++];
  bool digits = false;
  while (at < text.size() && IsDigit(text[at])) {
    ascii += text[at++];
    digits = true;
  }
  if (at < text.size() && text[at] == '.') {
    ascii += text[at++];
    while (at < text.size() && IsDigit(text[at])) {
      ascii += text[at++];
      digits = true;
    }
  }
  if (!digits) return {};
  // An exponent counts only when at least one digit follows it.
  if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
    std::size_t probe = at + 1;
    std::string exponent = "e";
    if (probe < text.size() && (text[probe] == '-' || text[probe] == '+')) exponent += text[probe++];
    if (probe < text.size() && IsDigit(text[probe])) {
      while (probe < text.size() && IsDigit(text[probe])) exponent += text[probe++];
      ascii += exponent;
    }
  }
  return ascii;
}

constexpr long long kHundredthsShift = 2;
// Beyond this many whole digits the value is far outside int16, whatever the digits are.
constexpr long long kMostWholeDigits = 6;
// Exponents beyond this give the same outcome (0 or out of range); the cap keeps the sum finite.
constexpr long long kExponentCap = 100000;

// A checked ASCII number (as LeadingNumber or PlainDecimal give it) times 100, rounded on its
// decimal digits: the value is 0.digits * 10^wholeDigits once the point has moved.
std::optional<std::int16_t> HundredthsOfChecked(std::string_view ascii) {
  bool negative = false;
  if (!ascii.empty() && (ascii.front() == '-' || ascii.front() == '+')) {
    negative = ascii.front() == '-';
    ascii.remove_prefix(1);
  }
  std::string digits;
  long long wholeDigits = -1;
  std::size_t at = 0;
  for (; at < ascii.size() && (IsDigit(ascii[at]) || ascii[at] == '.'); ++at) {
    if (ascii[at] == '.') wholeDigits = static_cast<long long>(digits.size());
    else digits += ascii[at];
  }
  if (wholeDigits < 0) wholeDigits = static_cast<long long>(digits.size());
  if (at < ascii.size()) {  // the exponent: 'e', an optional sign, digits
    ++at;
    bool negativeExponent = false;
    if (at < ascii.size() && (ascii[at] == '-' || ascii[at] == '+')) negativeExponent = ascii[at++] == '-';
    long long exponent = 0;
    for (; at < ascii.size(); ++at) {
      if (exponent < kExponentCap) exponent = exponent * 10 + (ascii[at] - '0');
    }
    wholeDigits += negativeExponent ? -exponent : exponent;
  }
  wholeDigits += kHundredthsShift;
  const std::size_t first = digits.find_first_not_of('0');
  if (first == std::string::npos) return std::int16_t{0};
  digits.erase(0, first);
  wholeDigits -= static_cast<long long>(first);
  if (wholeDigits > kMostWholeDigits) return std::nullopt;

  const auto digitAt = [&digits](long long index) {
    return index >= 0 && index < static_cast<long long>(digits.size()) ? digits[static_cast<std::size_t>(index)] - '0' : 0;
  };
  long whole = 0;
  for (long long i = 0; i < wholeDigits; ++i) whole = whole * 10 + digitAt(i);
  // The first digit after the point decides, unless it is a 5 with nothing behind it.
  const int firstFraction = digitAt(wholeDigits);
  const auto restFrom = static_cast<std::size_t>(std::max(wholeDigits + 1, 0LL));
  const bool restNonZero = digits.find_first_not_of('0', restFrom) != std::string::npos;
  if (firstFraction > 5 || (firstFraction == 5 && (restNonZero || whole % 2 != 0))) ++whole;
  if (negative) whole = -whole;
  if (whole < INT16_MIN || whole > INT16_MAX) return std::nullopt;
  return static_cast<std::int16_t>(whole);
}

}  // namespace

std::optional<double> ParseRegionalNumber(std::string_view text, std::string_view decimalSeparator) {
  const std::optional<std::string> ascii = PlainDecimal(TrimSpaces(text), decimalSeparator);
  if (!ascii) return std::nullopt;
  return ConvertChecked(*ascii);
}

std::optional<double> ParseInvariantNumber(std::string_view text) {
  return ParseRegionalNumber(text, ".");
}

double LeadingNumericValue(std::string_view text) {
  const std::string ascii = LeadingNumber(text);
  return ascii.empty() ? 0 : ConvertChecked(ascii);
}

std::optional<std::int16_t> RoundToInt16(double value) {
  if (!std::isfinite(value)) return std::nullopt;
  // nearbyint rounds in the default mode, which sends halves to the even neighbour.
  const double rounded = std::nearbyint(value);
  if (rounded < INT16_MIN || rounded > INT16_MAX) return std::nullopt;
  return static_cast<std::int16_t>(rounded);
}

std::optional<std::int16_t> RegionalNumberInHundredths(std::string_view text, std::string_view decimalSeparator) {
  const std::optional<std::string> ascii = PlainDecimal(TrimSpaces(text), decimalSeparator);
  if (!ascii) return std::nullopt;
  return HundredthsOfChecked(*ascii);
}

std::optional<std::int16_t> LeadingNumberInHundredths(std::string_view text) {
  const std::string ascii = LeadingNumber(text);
  if (ascii.empty()) return std::int16_t{0};
  return HundredthsOfChecked(ascii);
}

}  // namespace pkrverchk
