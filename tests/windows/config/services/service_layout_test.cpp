// The controller in folders that lack the hook library, carry a half library, or lack the
// service program: service_probe.exe is copied into a scratch folder with just those files.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "hook_exports.h"
#include "test_support.h"

namespace {

using cfgsvc_test::ChildProcess;
constexpr const wchar_t* kHookLibrary = vorlix::hook::exports::kLibraryFileName;

constexpr DWORD kProbeTimeoutMs = 20000;
constexpr DWORD kStartMarkerWaitMs = 5000;

struct FolderFile {
  const wchar_t* builtName;  // beside the test program
  const wchar_t* nameThere;
};

struct LayoutCase {
  const char* name;
  std::vector<FolderFile> files;
  // When not empty: put into another folder, which is made the current one.
  std::vector<FolderFile> currentFolderFiles;
  std::vector<std::wstring> operations;
  std::vector<std::string> expectedLines;
  bool serviceStarted;
};

std::string StartMarker(const std::wstring& folder) {
  const std::wstring path = folder + L"started.txt";
  for (DWORD waited = 0; waited < kStartMarkerWaitMs; waited += 50) {
    if (::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES) break;
    ::Sleep(50);
  }
  std::ifstream marker(cfgsvc_test::Narrow(path));
  std::stringstream text;
  text << marker.rdbuf();
  return text.str();
}

class ServiceLayoutTest : public testing::TestWithParam<LayoutCase> {
 protected:
  void SetUp() override {
    if (!cfgsvc_test::HasStringTable()) GTEST_SKIP() << "the string table is not linked in";
  }
};

TEST_P(ServiceLayoutTest, ControllerCopesWithTheFolder) {
  const LayoutCase& c = GetParam();
  const std::wstring folder = cfgsvc_test::MakeScratchFolder(std::wstring(c.name, c.name + std::strlen(c.name)));
  const std::wstring here = cfgsvc_test::ProgramFolder();
  cfgsvc_test::CopyInto(here + L"service_probe.exe", folder, L"service_probe.exe");
  for (const FolderFile& file : c.files) cfgsvc_test::CopyInto(here + file.builtName, folder, file.nameThere);
  std::wstring command = L"\"" + folder + L"service_probe.exe\"";
  for (const std::wstring& op : c.operations) command += L" " + op;

  // Unless the case has a current folder of its own, the folder is also the current one, so the
  // only vorlix_run.exe to be found is the folder's.
  std::wstring current = folder;
  if (!c.currentFolderFiles.empty()) {
    current = cfgsvc_test::MakeScratchFolder(std::wstring(c.name, c.name + std::strlen(c.name)) + L"Current");
    for (const FolderFile& file : c.currentFolderFiles) {
      cfgsvc_test::CopyInto(here + file.builtName, current, file.nameThere);
    }
  }
  ChildProcess probe(command, current);
  const std::vector<std::string> lines = probe.ReadAll();
  EXPECT_EQ(probe.WaitPumping(kProbeTimeoutMs), 0u);
  EXPECT_EQ(lines, c.expectedLines);
  if (c.serviceStarted) {
    EXPECT_EQ(StartMarker(folder), "vorlix_run.exe\n");
  } else {
    EXPECT_EQ(::GetFileAttributesW((folder + L"started.txt").c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(::GetFileAttributesW((current + L"started.txt").c_str()), INVALID_FILE_ATTRIBUTES)
        << "a vorlix_run.exe outside the program's folder was run";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Folders, ServiceLayoutTest,
    testing::Values(
        LayoutCase{"NoHookLibrary",
                   {{L"standin_run.exe", L"vorlix_run.exe"}},
                   {},
                   {L"isrunning", L"stop", L"start", L"isrunning"},
                   {"isrunning=0 loaded=0", "stop=ok", "start=ok", "isrunning=0 loaded=0"},
                   true},
        LayoutCase{"HookWithoutGetProcessID",
                   {{L"standin_hook_no_pid.dll", kHookLibrary}, {L"standin_run.exe", L"vorlix_run.exe"}},
                   {},
                   {L"isrunning", L"stop", L"start"},
                   {"isrunning=0 loaded=0", "stop=ok", "start=ok"},
                   true},
        LayoutCase{"HookWithoutGetQuitEventHandle",
                   {{L"standin_hook_no_event.dll", kHookLibrary}, {L"standin_run.exe", L"vorlix_run.exe"}},
                   {},
                   {L"isrunning", L"start"},
                   {"isrunning=0 loaded=0", "start=ok"},
                   true},
        LayoutCase{"NoServiceProgram",
                   {},
                   {},
                   {L"start", L"restore", L"isrunning"},
                   {"start=error:Could not run vorlix_run.exe", "restore=error:Could not run vorlix_run.exe",
                    "isrunning=0 loaded=0"},
                   false},
        // Half-way through an update, say: the program beside the controller is gone, and one of
        // that name in the current folder must not stand in for it.
        LayoutCase{"NoServiceProgramButOneInTheCurrentFolder",
                   {},
                   {{L"standin_run.exe", L"vorlix_run.exe"}},
                   {L"start", L"restore"},
                   {"start=error:Could not run vorlix_run.exe", "restore=error:Could not run vorlix_run.exe"},
                   false}),
    [](const testing::TestParamInfo<LayoutCase>& info) { return info.param.name; });

}  // namespace
