#include "companion_machines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vorlix::hook {
namespace {

std::vector<std::wstring> Folders(const std::vector<CompanionKind>& kinds) {
  std::vector<std::wstring> folders;
  for (const CompanionKind& kind : kinds) folders.emplace_back(kind.folder);
  return folders;
}

const std::vector<std::wstring> kBoth{L"x64", L"x86"};
const std::vector<std::wstring> kX86Only{L"x86"};
const std::vector<std::wstring> kNone{};

struct Row {
  const char* name;
  Machine role;
  SystemMachines system;
  std::vector<std::wstring> started;
};

// What each system says (IsWow64Process2's native machine, GetMachineTypeAttributes' user mode
// for x64 and x86), and which companion folders the service starts there.
const Row kRows[] = {
    {"Windows11OnArmRunsBoth", Machine::kArm64, {Machine::kArm64, true, true}, kBoth},
    {"Windows10OnArmCannotSayAndRunsX86Only", Machine::kArm64, {Machine::kArm64, std::nullopt, std::nullopt}, kX86Only},
    {"Windows11OnArmWithX64EmulationOff", Machine::kArm64, {Machine::kArm64, false, true}, kX86Only},
    {"ArmSystemThatRunsNeither", Machine::kArm64, {Machine::kArm64, false, false}, kNone},
    {"NothingSaidAtAllMeansAnArmSystem", Machine::kArm64, {std::nullopt, std::nullopt, std::nullopt}, kX86Only},
    {"X64ServiceStartsX86WithoutAsking", Machine::kX64, {Machine::kX64, false, false}, kX86Only},
    {"X64ServiceOnArmStartsX86Too", Machine::kX64, {Machine::kArm64, true, true}, kX86Only},
    {"X86ServiceHasNoCompanion", Machine::kX86, {Machine::kX64, true, true}, kNone},
};

class CompanionsToStartTest : public testing::TestWithParam<Row> {};

TEST_P(CompanionsToStartTest, StartsWhatTheSystemRuns) {
  const Row& row = GetParam();
  EXPECT_EQ(Folders(CompanionsToStart(row.role, row.system)), row.started);
}

INSTANTIATE_TEST_SUITE_P(Systems, CompanionsToStartTest, testing::ValuesIn(kRows),
                         [](const testing::TestParamInfo<Row>& info) { return std::string(info.param.name); });

TEST(CompanionKinds, EachKindHasItsOwnFolderAndQuitEvent) {
  EXPECT_NE(std::wstring(kX64Companion.folder), kX86Companion.folder);
  EXPECT_NE(std::wstring(kX64Companion.quitEventPrefix), kX86Companion.quitEventPrefix);
  EXPECT_NE(std::wstring(kX64Companion.hookedEventPrefix), kX86Companion.hookedEventPrefix);
  EXPECT_NE(std::wstring(kX86Companion.hookedEventPrefix), kX86Companion.quitEventPrefix);
  EXPECT_EQ(&CompanionKindOf(Machine::kX64), &kX64Companion);
  EXPECT_EQ(&CompanionKindOf(Machine::kX86), &kX86Companion);
}

// The companions' hooks go in first, in the order they start, and the service's own last: the
// newest hook heads the chain.
TEST(HookInstallationOrder, TheServicesOwnComesLast) {
  const SystemMachines windows11OnArm{Machine::kArm64, true, true};
  const SystemMachines windows10OnArm{Machine::kArm64, std::nullopt, std::nullopt};
  EXPECT_EQ(HookInstallationOrder(Machine::kX64, {}), (std::vector<Machine>{Machine::kX86, Machine::kX64}));
  EXPECT_EQ(HookInstallationOrder(Machine::kArm64, windows11OnArm),
            (std::vector<Machine>{Machine::kX64, Machine::kX86, Machine::kArm64}));
  EXPECT_EQ(HookInstallationOrder(Machine::kArm64, windows10OnArm),
            (std::vector<Machine>{Machine::kX86, Machine::kArm64}));
  EXPECT_EQ(HookInstallationOrder(Machine::kX86, {}), (std::vector<Machine>{Machine::kX86}));
}

}  // namespace
}  // namespace vorlix::hook
