#include "settings_schema.h"

#include <gtest/gtest.h>

#include <bit>
#include <string_view>

namespace vorlix::schema {
namespace {

TEST(RuleFlags, EachFlagIsOneBitAtItsDocumentedPosition) {
  struct Case {
    std::uint32_t mask;
    int bit;
  };
  const Case cases[] = {{SWC_TRANSLATE, 0}, {SWC_NOFOCUS, 1}, {SWC_FOCUS, 2},
                        {SWC_ALWAYS, 16},   {SWC_IFSCROLLBAR, 17}, {SWC_NEVER, 18}};
  for (const Case& c : cases) {
    EXPECT_EQ(1, std::popcount(c.mask)) << c.mask;
    EXPECT_EQ(c.bit, std::countr_zero(c.mask)) << c.mask;
  }
}

TEST(RuleFlags, WordsCoverEveryFlagOnceWithoutOverlap) {
  std::uint32_t seen = 0;
  for (const RuleFlagWord& w : kRuleFlagWords) {
    EXPECT_EQ(0u, seen & w.mask) << "flag listed twice";
    seen |= w.mask;
  }
  EXPECT_EQ(SWC_TRANSLATE | SWC_NOFOCUS | SWC_FOCUS | SWC_ALWAYS | SWC_IFSCROLLBAR | SWC_NEVER, seen);
}

TEST(Switches, ReadInOrderWithTheirDefaults) {
  ASSERT_EQ(4u, std::size(kSwitches));
  EXPECT_EQ(std::u16string_view(u"TransferFocus"), kSwitches[0].valueName);
  EXPECT_TRUE(kSwitches[0].defaultOn);
  EXPECT_EQ(std::u16string_view(u"RequireForegroundWindow"), kSwitches[1].valueName);
  EXPECT_TRUE(kSwitches[1].defaultOn);
  EXPECT_EQ(std::u16string_view(u"RequireWheelableWindow"), kSwitches[2].valueName);
  EXPECT_FALSE(kSwitches[2].defaultOn);
  EXPECT_EQ(std::u16string_view(u"HorizontalWheel"), kSwitches[3].valueName);
  EXPECT_TRUE(kSwitches[3].defaultOn);
}

}  // namespace
}  // namespace vorlix::schema
