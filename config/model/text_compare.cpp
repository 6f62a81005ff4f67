#include "text_compare.h"

#include <algorithm>

namespace vorlix::cfg {

namespace {

unsigned FoldAtoZ(Char c) {
  const unsigned unit = c;
  return (unit >= u'A' && unit <= u'Z') ? unit + (u'a' - u'A') : unit;
}

}  // namespace

int CompareNoCaseAtoZ(TextView a, TextView b) {
  const std::size_t common = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < common; ++i) {
    const unsigned x = FoldAtoZ(a[i]);
    const unsigned y = FoldAtoZ(b[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  // A text that is a prefix of the other ends first: its terminator is the smaller unit.
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

}  // namespace vorlix::cfg
