// An ARM64 service's companions under the ARM64 tier's Wine, which runs no x64 or x86 code: the
// system's answers come from stand-ins of IsWow64Process2 and GetMachineTypeAttributes, and the
// companions are ARM64 stand-ins in the x64 and x86 roles (x64\ and x86\ beside this program). For
// each system, the companions it runs start, each creates the quit event of its kind, and each ends
// when the service lets it go.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "companion.h"
#include "hook_library.h"
#include "machine_queries.h"
#include "kernel_objects.h"
#include "unique_handle.h"

namespace vorlix::service {
namespace {

using hook::CompanionKind;
using hook::Machine;
using hook::MachineQueries;

constexpr DWORD kCompanionUpMs = 60000;  // an emulated process starts in seconds; bounded anyway
constexpr DWORD kPollMs = 100;
constexpr int kUserEnabled = hook::kMachineUserEnabled;
constexpr HRESULT kNotSupported = HRESULT_FROM_WIN32(ERROR_NOT_SUPPORTED);

// What the stand-in system says; read by the stand-in functions, which take no context.
struct StandInSystem {
  USHORT native;
  int x64Attributes;
  int x86Attributes;
  HRESULT attributesResult;
};
StandInSystem g_system{};

BOOL WINAPI StandInIsWow64Process2(HANDLE, USHORT* process, USHORT* native) {
  *process = 0;  // IMAGE_FILE_MACHINE_UNKNOWN: not under WOW64, as a native ARM64 service is
  *native = g_system.native;
  return TRUE;
}

HRESULT WINAPI StandInGetMachineTypeAttributes(USHORT machine, int* attributes) {
  *attributes = machine == static_cast<USHORT>(Machine::kX64) ? g_system.x64Attributes : g_system.x86Attributes;
  return g_system.attributesResult;
}

bool EventExists(const std::wstring& name) {
  return static_cast<bool>(win::UniqueEvent(OpenEventW(SYNCHRONIZE, FALSE, name.c_str())));
}

bool WaitUntil(bool wanted, const std::wstring& eventName, DWORD timeoutMs) {
  const ULONGLONG deadline = GetTickCount64() + timeoutMs;
  while (EventExists(eventName) != wanted) {
    if (GetTickCount64() > deadline) return false;
    Sleep(kPollMs);
  }
  return true;
}

std::wstring QuitEventOf(const CompanionKind& kind) {
  return hook::CompanionQuitEventName(GetCurrentProcessId(), kind);
}

std::vector<std::wstring> FoldersOf(const std::vector<Companion>& companions) {
  std::vector<std::wstring> folders;
  for (const Companion& companion : companions) folders.emplace_back(companion.kind().folder);
  return folders;
}

struct Row {
  const char* name;
  StandInSystem system;
  bool machineTypeAttributesExist;
  std::vector<std::wstring> started;
};

const Row kRows[] = {
    {"Windows11OnArm", {0xaa64, kUserEnabled, kUserEnabled, S_OK}, true, {L"x64", L"x86"}},
    {"Windows11OnArmWithoutX64", {0xaa64, 0, kUserEnabled, S_OK}, true, {L"x86"}},
    {"Windows10OnArm", {0xaa64, 0, 0, S_OK}, false, {L"x86"}},
    {"AttributesThatFailSayNothing", {0xaa64, kUserEnabled, kUserEnabled, kNotSupported}, true, {L"x86"}},
};

class CompanionStartTest : public testing::TestWithParam<Row> {};

TEST_P(CompanionStartTest, StartsTheCompanionsTheSystemRunsAndEndsThem) {
  const Row& row = GetParam();
  g_system = row.system;
  MachineQueries queries;
  queries.isWow64Process2 = &StandInIsWow64Process2;
  if (row.machineTypeAttributesExist) queries.getMachineTypeAttributes = &StandInGetMachineTypeAttributes;

  std::vector<Companion> companions = StartCompanions(hook::AskSystem(queries));
  EXPECT_EQ(FoldersOf(companions), row.started);
  for (const Companion& companion : companions) {
    EXPECT_TRUE(WaitUntil(true, QuitEventOf(companion.kind()), kCompanionUpMs))
        << "the " << companion.kind().folder << " companion never created its quit event";
  }
  // Asks each to stop and waits for its end: their events are gone with them.
  const std::vector<std::wstring> started = FoldersOf(companions);
  companions.clear();
  for (const CompanionKind& kind : {hook::kX64Companion, hook::kX86Companion}) {
    EXPECT_FALSE(EventExists(QuitEventOf(kind))) << "a " << kind.folder << " companion still runs";
  }
}

INSTANTIATE_TEST_SUITE_P(Systems, CompanionStartTest, testing::ValuesIn(kRows),
                         [](const testing::TestParamInfo<Row>& info) { return std::string(info.param.name); });

// This very system, whatever it answers for x64 and x86, says it is an ARM64 one: every Windows
// on ARM that runs ARM64 programs has IsWow64Process2 (Windows 10 1709 on).
TEST(SystemMachineQueries, ThisSystemSaysItIsAnArmOne) {
  const hook::SystemMachines system = hook::AskSystem(hook::SystemMachineQueries());
  ASSERT_TRUE(system.native.has_value());
  EXPECT_EQ(*system.native, Machine::kArm64);
}

}  // namespace
}  // namespace vorlix::service
