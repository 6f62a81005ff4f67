/*
 * Turns hundredths into text by integer arithmetic alone: 5 becomes "0.05" and -32768 becomes
 * "-327.68", seven characters, well within the 16 of the buffer.
 */
#include "format_version.h"

#include <charconv>

namespace pkrverchk {

std::string FormatVersion(std::int16_t hundredths) {
  int value = hundredths;  // widened first: -32768 has no positive int16
  char buffer[16];
  char* end = buffer;
  if (value < 0) {
    *end++ = '-';
    value = -value;
  }
  end = std::to_chars(end, buffer + sizeof buffer, value / 100).ptr;
  *end++ = '.';
  *end++ = static_cast<char>('0' + value % 100 / 10);
  *end++ = static_cast<char>('0' + value % 10);
  return std::string(buffer, end);
}

}  // namespace pkrverchk
