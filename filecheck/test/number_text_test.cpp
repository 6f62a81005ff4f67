// Numbers in package text, version texts, and the character handling of the text steps.
#include <gtest/gtest.h>

#include "format_version.h"
#include "number_text.h"
#include "text_lines.h"

namespace pkrverchk {
namespace {

// The small and negative values are the delicate ones. For -5 the whole part is 0 and carries no
// sign, so the minus must be added separately; -32768 has no positive counterpart in 16 bits.
TEST(FormatVersion, TwoDecimalsAndAPeriod) {
  const std::pair<std::int16_t, const char*> cases[] = {
      {610, "6.10"}, {5, "0.05"}, {0, "0.00"}, {12345, "123.45"}, {-5, "-0.05"}, {-610, "-6.10"},
      {32767, "327.67"}, {-32768, "-327.68"}};
  for (const auto& [value, text] : cases) EXPECT_EQ(text, FormatVersion(value)) << value;
}

TEST(NumberText, RegionalNumberMustBeTheWholeText) {
  EXPECT_EQ(1.1, ParseRegionalNumber("1.10", "."));
  EXPECT_EQ(1.1, ParseRegionalNumber(" 1,1", ","));
  EXPECT_EQ(-2.0, ParseRegionalNumber("-2  ", "."));
  EXPECT_EQ(0.5, ParseRegionalNumber(".5", "."));
  EXPECT_EQ(3.0, ParseRegionalNumber("3.", "."));
  EXPECT_EQ(std::nullopt, ParseRegionalNumber("1.10", ","));
  EXPECT_EQ(std::nullopt, ParseRegionalNumber("abcd", "."));
  EXPECT_EQ(std::nullopt, ParseRegionalNumber("1.1.", "."));
  EXPECT_EQ(std::nullopt, ParseRegionalNumber(".", "."));
  // The explicit length keeps the NUL in the view; without it the text would be just "1" and would
  // parse.
  EXPECT_EQ(std::nullopt, ParseRegionalNumber(std::string_view("1\0", 2), "."));
  EXPECT_EQ(std::nullopt, ParseRegionalNumber("", "."));
}

TEST(NumberText, LeadingNumericValueStopsAtTheFirstForeignCharacter) {
  EXPECT_EQ(2.1, LeadingNumericValue("2.1"));
  EXPECT_EQ(2.0, LeadingNumericValue("2,1"));
  EXPECT_EQ(3.5, LeadingNumericValue("  3.5 beta"));
  EXPECT_EQ(-1.0, LeadingNumericValue("-1x"));
  EXPECT_EQ(150.0, LeadingNumericValue("1.5e2"));
  // An e without digits is not an exponent, so the number ends before it instead of being
  // rejected.
  EXPECT_EQ(1.5, LeadingNumericValue("1.5e"));
  EXPECT_EQ(0.0, LeadingNumericValue("v2.1"));
  EXPECT_EQ(0.0, LeadingNumericValue(""));
  EXPECT_EQ(0.0, LeadingNumericValue("-."));
}

TEST(NumberText, RoundingSendsHalvesToTheEvenNeighbourAndRefusesOverflow) {
  EXPECT_EQ(2, RoundToInt16(2.5));
  EXPECT_EQ(4, RoundToInt16(3.5));
  EXPECT_EQ(-2, RoundToInt16(-2.5));
  EXPECT_EQ(3, RoundToInt16(2.6));
  EXPECT_EQ(32767, RoundToInt16(32767.4));
  // The half goes to the even 32768, which no longer fits, whereas 32767.4 above rounds down and
  // does.
  EXPECT_EQ(std::nullopt, RoundToInt16(32767.5));
  EXPECT_EQ(-32768, RoundToInt16(-32768.0));
  EXPECT_EQ(std::nullopt, RoundToInt16(-32769.0));
  EXPECT_EQ(std::nullopt, RoundToInt16(1e300 * 10));
}

// Each text goes through both parsers. They part where the text is not a plain number: 1.5e1 is
// refused by the regional one but gives 1500 from the leading one, and 2,1 gives 200 because
// reading stops at the comma. At the limits the rounding decides: 327.675 goes to 32768 and is
// refused, while -327.685 goes to -32768 and fits. Huge exponents must end as zero or as a
// refusal.
TEST(NumberText, HundredthsAreRoundedOnTheDecimalDigits) {
  struct Case {
    const char* text;
    std::optional<std::int16_t> regional;  // with a period as the separator
    std::optional<std::int16_t> leading;
  };
  const Case cases[] = {
      {"1.10", 110, 110},
      {".575", 58, 58},      // 57.4999... in binary
      {".565", 56, 56},      // half, even neighbour below
      {"1.015", 102, 102},   // 101.4999... in binary
      {"1.005", 100, 100},
      {"-.575", -58, -58},
      {"0.0051", 1, 1},
      {"0.0049", 0, 0},
      {"00012.345", 1234, 1234},
      {"327.67", 32767, 32767},
      {"327.675", std::nullopt, std::nullopt},
      {"-327.685", -32768, -32768},
      {"-327.69", std::nullopt, std::nullopt},
      {"1e9", std::nullopt, std::nullopt},
      {"1.5e1", std::nullopt, 1500},
      {"5e-3", std::nullopt, 0},
      {"15e-4", std::nullopt, 0},
      {"25e-3", std::nullopt, 2},
      {"1e-99999999", std::nullopt, 0},
      {"9e99999999", std::nullopt, std::nullopt},
      {"0.000", 0, 0},
      {"abc", std::nullopt, 0},
      {"2,1", std::nullopt, 200},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.regional, RegionalNumberInHundredths(c.text, ".")) << c.text;
    EXPECT_EQ(c.leading, LeadingNumberInHundredths(c.text)) << c.text;
  }
  EXPECT_EQ(58, RegionalNumberInHundredths(" 0,575", ","));
}

TEST(TextLines, FirstCharactersKeepDoubleByteCharactersWhole) {
  EXPECT_EQ("TAB", FirstCharactersUpper("tab 1", 3, 1252));
  EXPECT_EQ("\x83P", FirstCharactersUpper("\x83Po", 2, 1252));
  // With 932 the byte 0x83 and the P after it form one character, so two characters take three
  // bytes and the o is raised as well.
  EXPECT_EQ("\x83PO", FirstCharactersUpper("\x83Po", 2, 932));
  // Asking for more characters than the text has returns what is there.
  EXPECT_EQ("A", FirstCharactersUpper("a", 3, 1252));
}

}  // namespace
}  // namespace pkrverchk
