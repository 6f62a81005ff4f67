#include "icon_tooltip.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vorlix::service {
namespace {

using hook::CompanionKind;
using hook::kX64Companion;
using hook::kX86Companion;
using hook::Machine;

struct Row {
  const char* name;
  Machine role;
  std::vector<CompanionKind> wanted;   // what the system runs
  std::vector<CompanionKind> started;  // what came up
  const wchar_t* state;
};

const Row kRows[] = {
    {"x64_with_its_companion", Machine::kX64, {kX86Companion}, {kX86Companion}, L"Running"},
    {"x64_without", Machine::kX64, {kX86Companion}, {}, L"Running for 64-bit programs only"},
    {"x86", Machine::kX86, {}, {}, L"Running"},
    {"arm64_windows_11", Machine::kArm64, {kX64Companion, kX86Companion}, {kX64Companion, kX86Companion},
     L"Running for ARM64, x64 and x86 programs"},
    {"arm64_windows_10", Machine::kArm64, {kX86Companion}, {kX86Companion}, L"Running for ARM64 and x86 programs"},
    {"arm64_nothing_to_start", Machine::kArm64, {}, {}, L"Running for ARM64 programs"},
    {"arm64_x86_missing", Machine::kArm64, {kX64Companion, kX86Companion}, {kX64Companion},
     L"Running for ARM64 and x64 programs only"},
    {"arm64_x64_missing", Machine::kArm64, {kX64Companion, kX86Companion}, {kX86Companion},
     L"Running for ARM64 and x86 programs only"},
    {"arm64_both_missing", Machine::kArm64, {kX64Companion, kX86Companion}, {}, L"Running for ARM64 programs only"},
    {"arm64_windows_10_missing", Machine::kArm64, {kX86Companion}, {}, L"Running for ARM64 programs only"},
};

class IconTooltipRow : public ::testing::TestWithParam<Row> {};

TEST_P(IconTooltipRow, NamesTheProgramsServed) {
  const Row& row = GetParam();
  const ServedPrograms served = ServedBy(row.role, row.wanted, row.started);
  EXPECT_EQ(std::wstring(L"Vorlix\n") + row.state, IconTooltip(served, false));
  EXPECT_EQ(L"Vorlix\nPaused", IconTooltip(served, true));
}

INSTANTIATE_TEST_SUITE_P(Served, IconTooltipRow, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<Row>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vorlix::service
