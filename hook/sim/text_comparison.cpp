#include "text_comparison.h"

namespace vorlix::hook::sim {

namespace {

char16_t FoldLetter(char16_t c) {
  const bool latin1Capital = c >= u'\u00C0' && c <= u'\u00DE' && c != u'\u00D7';
  const bool greekCapital = c >= u'\u0391' && c <= u'\u03A9' && c != u'\u03A2';
  if (latin1Capital || greekCapital) return static_cast<char16_t>(c + 0x20);
  if (c == u'\u212A') return u'k';  // the Kelvin sign
  return FoldCase(c);
}

bool IsIgnorable(char16_t c) { return c == u'\u200B' || c == u'\u00AD'; }

}  // namespace

bool EqualFolded(const std::u16string& a, const std::u16string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (FoldCase(a[i]) != FoldCase(b[i])) return false;
  }
  return true;
}

bool EqualAsSystem(const char16_t* a, const char16_t* b) {
  for (;; ++a, ++b) {
    while (IsIgnorable(*a)) ++a;
    while (IsIgnorable(*b)) ++b;
    if (FoldLetter(*a) != FoldLetter(*b)) return false;
    if (*a == u'\0') return true;
  }
}

}  // namespace vorlix::hook::sim
