#include <locale.h>
#include <wctype.h>
#include <stdexcept>

#include "value_name_case.h"

namespace vorlix::cfg {

Char UpperCaseAsRegistry(Char c) {
  static const locale_t unicode = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t{});
  if (unicode == locale_t{}) throw std::runtime_error("the C.UTF-8 locale is missing");
  const auto upper = towupper_l(static_cast<wint_t>(c), unicode);
  // A unit whose upper case lies outside the basic plane keeps its spelling, as in the system's table.
  return upper <= 0xFFFF ? static_cast<Char>(upper) : c;
}

}  // namespace vorlix::cfg
