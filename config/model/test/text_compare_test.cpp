#include <gtest/gtest.h>

#include "text_compare.h"

namespace vorlix::cfg::test {
namespace {

int Sign(int value) { return (value > 0) - (value < 0); }

TEST(CompareNamesNoCase, FoldsCaseAsTheRegistryAndOrdersAtoZAsWcsicmp) {
  const struct {
    Text a;
    Text b;
    int sign;
  } cases[] = {
      {u"ABC", u"abc", 0},
      {u"button", u"Edit", -1},
      {u"Edit", u"msctls_trackbar32", -1},
      {u"", u"", 0},
      {u"ab", u"abc", -1},  // a prefix comes first
      {u"abc", u"AB", 1},
      // Upper case folds to lower case, so "_" (0x5F) sorts before letters, "[" (0x5B) too.
      {u"_x", u"Ax", -1},
      {u"[", u"a", -1},
      {u"Z", u"_", 1},
      // Letters outside A-Z fold as the registry folds them: one value name, so one entry.
      {u"\u00C9", u"\u00E9", 0},  // É and é
      {u"\u00DC", u"\u00FC", 0},  // Ü and ü
      {u"\u0410", u"\u0430", 0},  // Cyrillic А and а
      {u"\u00E9", u"e", 1},
      {u"\u00C9", u"\u00D6", -1},  // by their upper case: É before Ö
      {u"\u00F6", u"\u00C9", 1},
      // Units compare unsigned: a surrogate is below U+FFFF and above every BMP letter below it.
      {u"\xD800", u"\xFFFF", -1},
      {u"\xD800", u"\u00E9", 1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.sign, Sign(CompareNamesNoCase(c.a, c.b))) << "case " << &c - cases;
    EXPECT_EQ(-c.sign, Sign(CompareNamesNoCase(c.b, c.a))) << "case " << &c - cases;
    EXPECT_EQ(c.sign == 0, EqualNamesNoCase(c.a, c.b)) << "case " << &c - cases;
  }
}

}  // namespace
}  // namespace vorlix::cfg::test
