// The controller takes the hook library from its own folder and nowhere else: a library of that
// name in the current directory (or further along the search path) is never loaded.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hook_exports.h"
#include "scratch_folder.h"
#include "test_support.h"

namespace {

constexpr const wchar_t* kHookLibrary = vorlix::hook::exports::kLibraryFileName;
constexpr DWORD kProbeTimeoutMs = 20000;

TEST(HookLibraryFolder, ALibraryOnlyInTheCurrentDirectoryIsNeverLoaded) {
  if (!cfgsvc_test::HasStringTable()) GTEST_SKIP() << "the string table is not linked in";
  const std::wstring here = cfgsvc_test::ProgramFolder();
  const vorlix::test::ScratchFolder program(L"ProgramWithoutLibrary");
  const vorlix::test::ScratchFolder current(L"CurrentFolderWithLibrary");
  ASSERT_TRUE(program.CopyIn(here + L"service_probe.exe", L"service_probe.exe"));
  ASSERT_TRUE(current.CopyIn(here + kHookLibrary, kHookLibrary));

  cfgsvc_test::ChildProcess probe(L"\"" + (program / L"service_probe.exe") + L"\" isrunning", current.path());
  const std::vector<std::string> lines = probe.ReadAll();
  EXPECT_EQ(probe.WaitPumping(kProbeTimeoutMs), 0u);
  EXPECT_EQ(lines, std::vector<std::string>{"isrunning=0 loaded=0"});
}

}  // namespace
