#include "number_text.h"

#include <charconv>
#include <cmath>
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
  const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), value);
  if (error == std::errc::result_out_of_range) value = HUGE_VAL;
  (void)end;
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
  if (!digits) return 0;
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
  return ConvertChecked(ascii);
}

std::optional<std::int16_t> RoundToInt16(double value) {
  if (!std::isfinite(value)) return std::nullopt;
  // nearbyint rounds in the default mode, which sends halves to the even neighbour.
  const double rounded = std::nearbyint(value);
  if (rounded < INT16_MIN || rounded > INT16_MAX) return std::nullopt;
  return static_cast<std::int16_t>(rounded);
}

}  // namespace pkrverchk
