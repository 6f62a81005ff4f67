#include <gtest/gtest.h>

#include "text_compare.h"

namespace vorlix::cfg::test {
namespace {

int Sign(int value) { return (value > 0) - (value < 0); }

TEST(CompareNoCaseAtoZ, FoldsOnlyAtoZThenComparesUnitsByValue) {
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
      // Letters outside A-Z keep their case and their code.
      {u"\u00C9", u"\u00E9", -1},  // É before é
      {u"\u00E9", u"e", 1},
      // Units compare unsigned: a surrogate is below U+FFFF and above every BMP letter below it.
      {u"\xD800", u"\xFFFF", -1},
      {u"\xD800", u"\u00E9", 1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.sign, Sign(CompareNoCaseAtoZ(c.a, c.b))) << "case " << &c - cases;
    EXPECT_EQ(-c.sign, Sign(CompareNoCaseAtoZ(c.b, c.a))) << "case " << &c - cases;
    EXPECT_EQ(c.sign == 0, EqualNoCaseAtoZ(c.a, c.b)) << "case " << &c - cases;
  }
}

}  // namespace
}  // namespace vorlix::cfg::test
