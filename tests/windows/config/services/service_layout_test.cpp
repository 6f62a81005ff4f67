// The controller in folders that lack the hook library, carry a half library, lack the service
// program, or hold one whose restore run fails or hangs: service_probe.exe is copied into a
// scratch folder with just those files.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "hook_exports.h"
#include "scratch_folder.h"
#include "system_function.h"
#include "standin_restore.h"
#include "test_support.h"
#include "kernel_objects.h"
#include "unique_handle.h"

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
  // The command lines the folder's vorlix_run.exe was started with, one a line; none: never started.
  const char* expectedStarts;
  // The service runs at first: the folder's vorlix_run.exe, started with "serve", has its hook in.
  bool serviceRunning = false;
};

std::ostream& operator<<(std::ostream& out, const LayoutCase& c) { return out << c.name; }

std::string ReadMarker(const std::wstring& path) {
  std::ifstream marker(cfgsvc_test::Narrow(path));
  std::stringstream text;
  text << marker.rdbuf();
  return text.str();
}

// A program the probe started may still be writing: waits until the marker says what is expected.
std::string StartMarker(const std::wstring& path, const std::string& expected) {
  for (DWORD waited = 0; waited < kStartMarkerWaitMs && ReadMarker(path) != expected; waited += 50) ::Sleep(50);
  return ReadMarker(path);
}

// Lets a hanging restore run end, whatever the test's outcome.
struct ReleaseOnExit {
  vorlix::win::UniqueEvent event{::CreateEventW(nullptr, TRUE, FALSE, standin_restore::kReleaseEventName)};
  ~ReleaseOnExit() { ::SetEvent(event.get()); }
};

// Waits until the library records the process as the hook's installer. The library is loaded only
// for the look: it must not outlive the folder.
bool HookedBy(const std::wstring& library, DWORD processId) {
  const vorlix::win::UniqueModule module(::LoadLibraryW(library.c_str()));
  const auto getProcessId = vorlix::win::ExportedFunction<vorlix::hook::exports::GetProcessIdFn>(
      module.get(), vorlix::hook::exports::kGetProcessIdName);
  if (getProcessId == nullptr) return false;
  for (DWORD waited = 0; waited < kStartMarkerWaitMs; waited += 50) {
    if (getProcessId() == processId) return true;
    ::Sleep(50);
  }
  return false;
}

class ServiceLayoutTest : public testing::TestWithParam<LayoutCase> {
 protected:
  void SetUp() override {
    if (!cfgsvc_test::HasStringTable()) GTEST_SKIP() << "the string table is not linked in";
  }
};

TEST_P(ServiceLayoutTest, ControllerCopesWithTheFolder) {
  const LayoutCase& c = GetParam();
  const std::wstring name(c.name, c.name + std::strlen(c.name));
  const vorlix::test::ScratchFolder folder(name);
  const std::wstring here = cfgsvc_test::ProgramFolder();
  ASSERT_TRUE(folder.CopyIn(here + L"service_probe.exe", L"service_probe.exe"));
  for (const FolderFile& file : c.files) ASSERT_TRUE(folder.CopyIn(here + file.builtName, file.nameThere));
  std::wstring command = L"\"" + (folder / L"service_probe.exe") + L"\"";
  for (const std::wstring& op : c.operations) command += L" " + op;

  const ReleaseOnExit releaseRestore;
  // Ended, if the case left it running, before the folder goes.
  std::optional<ChildProcess> runningService;
  if (c.serviceRunning) {
    runningService.emplace(L"\"" + (folder / L"vorlix_run.exe") + L"\" serve", folder.path());
    ASSERT_TRUE(HookedBy(folder / kHookLibrary, runningService->Id())) << "the running service's hook";
  }

  // Unless the case has a current folder of its own, the folder is also the current one, so the
  // only vorlix_run.exe to be found is the folder's.
  const vorlix::test::ScratchFolder currentFolder(name + L"Current");
  const vorlix::test::ScratchFolder& current = c.currentFolderFiles.empty() ? folder : currentFolder;
  for (const FolderFile& file : c.currentFolderFiles) {
    ASSERT_TRUE(current.CopyIn(here + file.builtName, file.nameThere));
  }
  ChildProcess probe(command, current.path());
  const std::vector<std::string> lines = probe.ReadAll();
  EXPECT_EQ(probe.WaitPumping(kProbeTimeoutMs), 0u);
  EXPECT_EQ(lines, c.expectedLines);
  if (c.expectedStarts != nullptr) {
    EXPECT_EQ(StartMarker(folder / L"started.txt", c.expectedStarts), c.expectedStarts);
  } else {
    EXPECT_EQ(::GetFileAttributesW((folder / L"started.txt").c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(::GetFileAttributesW((current / L"started.txt").c_str()), INVALID_FILE_ATTRIBUTES)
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
                   "vorlix_run.exe\n"},
        LayoutCase{"HookWithoutGetProcessID",
                   {{L"standin_hook_no_pid.dll", kHookLibrary}, {L"standin_run.exe", L"vorlix_run.exe"}},
                   {},
                   {L"isrunning", L"stop", L"start"},
                   {"isrunning=0 loaded=0", "stop=ok", "start=ok"},
                   "vorlix_run.exe\n"},
        LayoutCase{"HookWithoutGetQuitEventHandle",
                   {{L"standin_hook_no_event.dll", kHookLibrary}, {L"standin_run.exe", L"vorlix_run.exe"}},
                   {},
                   {L"isrunning", L"start"},
                   {"isrunning=0 loaded=0", "start=ok"},
                   "vorlix_run.exe\n"},
        LayoutCase{"NoServiceProgram",
                   {},
                   {},
                   {L"start", L"restore", L"isrunning"},
                   {"start=error:Could not run vorlix_run.exe", "restore=error:Could not run vorlix_run.exe",
                    "isrunning=0 loaded=0"},
                   nullptr},
        // Half-way through an update, say: the program beside the controller is gone, and one of
        // that name in the current folder must not stand in for it.
        LayoutCase{"NoServiceProgramButOneInTheCurrentFolder",
                   {},
                   {{L"standin_run.exe", L"vorlix_run.exe"}},
                   {L"start", L"restore"},
                   {"start=error:Could not run vorlix_run.exe", "restore=error:Could not run vorlix_run.exe"},
                   nullptr},
        // A restore run that fails is reported, after the service that ran has been started again.
        LayoutCase{"RestoreFails",
                   {{kHookLibrary, kHookLibrary}, {L"standin_run_restore_fails.exe", L"vorlix_run.exe"}},
                   {},
                   {L"restore"},
                   {"restore=error:Could not restore the default settings: vorlix_run.exe /restore failed. Your "
                    "settings may be partly restored."},
                   "vorlix_run.exe /restore\nvorlix_run.exe\n",
                   true},
        // One still running when the wait ends is reported, and no service is started meanwhile.
        LayoutCase{"RestoreHangs",
                   {{kHookLibrary, kHookLibrary}, {L"standin_run_restore_hangs.exe", L"vorlix_run.exe"}},
                   {},
                   {L"quickrestore"},
                   {"restore=error:Restoring the default settings has not finished: vorlix_run.exe /restore is "
                    "still running. Vorlix was not started again; start it on the Options page once the restore "
                    "has ended."},
                   "vorlix_run.exe /restore\n",
                   true}),
    [](const testing::TestParamInfo<LayoutCase>& info) { return info.param.name; });

}  // namespace
