#include "current_regional_settings.h"

#include <clocale>

namespace pkrverchk {

RegionalSettings CurrentRegionalSettings() {
  RegionalSettings settings;
  // Only the numeric category is taken from the environment; the rest of the program stays in
  // the C locale so that nothing else changes with the user's settings.
  const char* previous = std::setlocale(LC_NUMERIC, nullptr);
  const std::string restore = previous ? previous : "C";
  if (std::setlocale(LC_NUMERIC, "")) {
    if (const std::lconv* numeric = std::localeconv(); numeric && numeric->decimal_point && *numeric->decimal_point) {
      settings.decimalSeparator = numeric->decimal_point;
    }
  }
  std::setlocale(LC_NUMERIC, restore.c_str());
  return settings;
}

}  // namespace pkrverchk
