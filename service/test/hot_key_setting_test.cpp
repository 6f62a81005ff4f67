#include "hot_key_setting.h"

#include <gtest/gtest.h>

namespace vorlix::schema {
namespace {

constexpr std::uint32_t kModAlt = 0x0001;
constexpr std::uint32_t kModControl = 0x0002;
constexpr std::uint32_t kModShift = 0x0004;
constexpr std::uint32_t kModNoRepeat = 0x4000;

struct Row {
  const char* name;
  std::uint32_t setting;
  bool taken;
  std::uint32_t modifiers;
  std::uint32_t virtualKey;
};

const Row kRows[] = {
    {"NoneIsNoHotKey", 0, false, 0, 0},
    {"PlainKeyRepeatsNot", 0x0000007A, true, kModNoRepeat, 0x7A},  // F11
    {"ShiftIsModShift", 0x00000150, true, kModNoRepeat | kModShift, 0x50},
    {"ControlIsModControl", 0x00000250, true, kModNoRepeat | kModControl, 0x50},
    {"AltIsModAlt", 0x00000450, true, kModNoRepeat | kModAlt, 0x50},
    {"ControlAltShift", 0x00000750, true, kModNoRepeat | kModAlt | kModControl | kModShift, 0x50},
    {"ExtendedFlagOnlyMarksTheKey", 0x00000A2E, true, kModNoRepeat | kModControl, 0x2E},
    {"ModifiersWithoutAKeyAreNone", 0x00000600, false, 0, 0},
    {"BitsAboveTheTwoBytesAreNone", 0x00010250, false, 0, 0},
    {"UnknownFlagsAreNone", 0x00001050, false, 0, 0},
};

class HotKeySettingRows : public ::testing::TestWithParam<Row> {};

TEST_P(HotKeySettingRows, MapsToRegisterHotKeysArguments) {
  const Row& row = GetParam();
  const std::optional<HotKey> hotKey = HotKeyFromSetting(row.setting);
  ASSERT_EQ(row.taken, hotKey.has_value());
  if (!hotKey) return;
  EXPECT_EQ(row.modifiers, hotKey->modifiers);
  EXPECT_EQ(row.virtualKey, hotKey->virtualKey);
}

INSTANTIATE_TEST_SUITE_P(, HotKeySettingRows, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<Row>& info) { return info.param.name; });

}  // namespace
}  // namespace vorlix::schema
