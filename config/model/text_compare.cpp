#include "text_compare.h"

#include <algorithm>

#include "value_name_case.h"

namespace vorlix::cfg {

namespace {

// One value per class of units the registry takes as the same letter. The system's upper case is
// never a lower-case letter of A-Z, so moving A-Z down to a-z keeps the classes apart.
unsigned SortKey(Char c) {
  const unsigned unit = UpperCaseAsRegistry(c);
  return (unit >= u'A' && unit <= u'Z') ? unit + (u'a' - u'A') : unit;
}

}  // namespace

int CompareNamesNoCase(TextView a, TextView b) {
  const std::size_t common = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < common; ++i) {
    const unsigned x = SortKey(a[i]);
    const unsigned y = SortKey(b[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  // A text that is a prefix of the other ends first: its terminator is the smaller unit.
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

}  // namespace vorlix::cfg
