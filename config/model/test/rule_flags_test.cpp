/*
 * Checks the conversions between a rule's stored flag word and its two other forms, the text made
 * of words and the choices of the dialog. Tables of literal flag words go through FormatRuleFlags
 * and UnpackRuleFlags to fix which bit wins when several of one group are set, and PackRuleFlags
 * is checked in the other direction. A last loop joins packing and unpacking over the valid
 * choices. The tests share no state.
 */
#include <gtest/gtest.h>

#include "model_printers.h"
#include "rule_flags.h"
#include "settings_schema.h"

namespace vorlix::cfg::test {
namespace {

using namespace schema;

// The words go by position: three for the wheel, one for Translate, two for the focus. A swapped
// pair would show as a wrong text in the table.
RuleFlagWords EnglishWords() {
  return {u"Always", u"IfScrollBar", u"Never", u"Translate", u"Focus", u"NoFocus"};
}

TEST(FormatRuleFlags, ShowsTheWheelWordThenTranslateThenTheFocusWord) {
  const struct {
    std::uint32_t flags;
    Text text;
  } cases[] = {
      {0x10000, u"Always"},
      {0x20001, u"IfScrollBar, Translate"},
      {0x40004, u"Never, Focus"},
      {0x10003, u"Always, Translate, NoFocus"},
      {0, u"Never"},
      {0x40001, u"Never"},                       // Translate counts only with Always or IfScrollBar
      {0x00001, u"Never"},
      {0x00004, u"Never, Focus"},                // no wheel bit
      {0x30000, u"Always"},                      // Always before IfScrollBar
      {0x70001, u"Always, Translate"},           // and before Never
      {0x60000, u"IfScrollBar"},                 // IfScrollBar before Never
      {0x10006, u"Always, Focus"},               // Focus before NoFocus
      {0x20002, u"IfScrollBar, NoFocus"},
      {0x10000 | 0x100 | 0x80000000u, u"Always"},  // bits of no meaning are not shown
  };
  for (const auto& c : cases) EXPECT_EQ(c.text, FormatRuleFlags(c.flags, EnglishWords())) << std::hex << c.flags;
}

// 0x20003 is 0x20000 + 0x1 + 0x2, so it takes the second, fourth and sixth word.
TEST(FormatRuleFlags, UsesTheWordsItIsGiven) {
  const RuleFlagWords german{u"Immer", u"MitBildlauf", u"Nie", u"\u00DCbersetzen", u"Fokus", u"KeinFokus"};
  EXPECT_EQ(u"MitBildlauf, \u00DCbersetzen, KeinFokus", FormatRuleFlags(0x20003, german));
  EXPECT_EQ(u"Nie, Fokus", FormatRuleFlags(0x4, german));
}

// Numbers outside 0 to 2 must still give a valid word: wheel 7 with focus 3 becomes SWC_NEVER
// alone, with no focus bit.
TEST(PackRuleFlags, GivesExactlyOneWheelBitAndAtMostOneFocusBit) {
  const struct {
    int wheelMode;
    bool translate;
    int focusMode;
    std::uint32_t flags;
  } cases[] = {
      {0, false, 0, SWC_ALWAYS},  // the Add dialog's defaults
      {1, false, 0, SWC_IFSCROLLBAR},
      {2, false, 0, SWC_NEVER},
      {0, true, 1, SWC_ALWAYS | SWC_TRANSLATE | SWC_FOCUS},
      {1, true, 2, SWC_IFSCROLLBAR | SWC_TRANSLATE | SWC_NOFOCUS},
      {2, true, 0, SWC_NEVER | SWC_TRANSLATE},  // the dialog clears Translate for Never, not this
      {-1, false, -1, SWC_NEVER},               // no radio button checked
      {7, false, 3, SWC_NEVER},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.flags, PackRuleFlags(c.wheelMode, c.translate, c.focusMode))
        << c.wheelMode << " " << c.translate << " " << c.focusMode;
  }
}

// Unlike the text, the choices keep Translate beside Never: 0x40001 unpacks with translate true,
// yet formats as plain "Never".
TEST(UnpackRuleFlags, PrefersAlwaysThenIfScrollBarAndFocusThenNoFocus) {
  const struct {
    std::uint32_t flags;
    RuleChoices choices;
  } cases[] = {
      {0x10000, {WheelMode::Always, false, FocusMode::Default}},
      {0x20005, {WheelMode::IfScrollBar, true, FocusMode::Focus}},
      {0x30000, {WheelMode::Always, false, FocusMode::Default}},
      {0x00006, {WheelMode::Never, false, FocusMode::Focus}},
      {0x40002, {WheelMode::Never, false, FocusMode::NoFocus}},
      {0x00004, {WheelMode::Never, false, FocusMode::Focus}},
      {0x40001, {WheelMode::Never, true, FocusMode::Default}},  // the dialog shows the tick, disabled
      {0, {WheelMode::Never, false, FocusMode::Default}},
      {0xFFFFFFFF, {WheelMode::Always, true, FocusMode::Focus}},
  };
  for (const auto& c : cases) EXPECT_EQ(c.choices, UnpackRuleFlags(c.flags)) << std::hex << c.flags;
}

// Only this direction gives back its input. Starting from flags can lose bits: 0x30000 unpacks to
// Always, which packs to 0x10000.
TEST(RuleFlags, PackingUnpackedChoicesGivesTheRuleTheDialogWouldStore) {
  for (int wheel = 0; wheel < 3; ++wheel) {
    for (int focus = 0; focus < 3; ++focus) {
      for (const bool translate : {false, true}) {
        const std::uint32_t flags = PackRuleFlags(wheel, translate, focus);
        const RuleChoices back = UnpackRuleFlags(flags);
        EXPECT_EQ(wheel, static_cast<int>(back.wheelMode));
        EXPECT_EQ(translate, back.translate);
        EXPECT_EQ(focus, static_cast<int>(back.focusMode));
      }
    }
  }
}

}  // namespace
}  // namespace vorlix::cfg::test
