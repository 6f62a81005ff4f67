#include <gtest/gtest.h>

#include "text_compare.h"

namespace vorlix::cfg::test {
namespace {

int Sign(int value) { return (value > 0) - (value < 0); }

TEST(CompareNamesNoCase, FoldsCaseAsTheRegistryAndOrdersAtoZAsWcsicmp) {
  const struct {
    const char* row;
    Text a;
    Text b;
    int sign;
  } cases[] = {
      {"letter case alone", u"ABC", u"abc", 0},
      {"b before a folded E", u"button", u"Edit", -1},
      {"a folded E before m", u"Edit", u"msctls_trackbar32", -1},
      {"both empty", u"", u"", 0},
      {"a prefix comes first", u"ab", u"abc", -1},
      {"a longer text comes after", u"abc", u"AB", 1},
      // Upper case folds to lower case, so "_" (0x5F) sorts before letters, "[" (0x5B) too.
      {"underscore before a letter", u"_x", u"Ax", -1},
      {"bracket before a letter", u"[", u"a", -1},
      {"a letter after the underscore", u"Z", u"_", 1},
      // Letters outside A-Z fold as the registry folds them: one value name, so one entry.
      {"E acute", u"\u00C9", u"\u00E9", 0},
      {"U diaeresis", u"\u00DC", u"\u00FC", 0},
      {"Cyrillic A", u"\u0410", u"\u0430", 0},
      {"e acute after e", u"\u00E9", u"e", 1},
      {"by their upper case, E acute before O diaeresis", u"\u00C9", u"\u00D6", -1},
      {"o diaeresis after E acute", u"\u00F6", u"\u00C9", 1},
      // Units compare unsigned: a surrogate is below U+FFFF and above every BMP letter below it.
      {"a surrogate below U+FFFF", u"\xD800", u"\xFFFF", -1},
      {"a surrogate above e acute", u"\xD800", u"\u00E9", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.row);
    EXPECT_EQ(c.sign, Sign(CompareNamesNoCase(c.a, c.b)));
    EXPECT_EQ(-c.sign, Sign(CompareNamesNoCase(c.b, c.a)));
    EXPECT_EQ(c.sign == 0, EqualNamesNoCase(c.a, c.b));
  }
}

}  // namespace
}  // namespace vorlix::cfg::test
