// The controller against the real vorlix_run.exe and vorlix_hook.dll, copied into an installation
// folder of each test's own.
#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "controller_test_access.h"
#include "deny_everyone.h"
#include "../../hook/child_process.h"
#include "hook_library.h"
#include "resource.h"
#include "scratch_folder.h"
#include "service_controller.h"
#include "settings_schema.h"
#include "string_resource.h"
#include "test_app.h"
#include "test_process_job.h"
#include "test_support.h"
#include "wide_text.h"
#include "../private_installation.h"
#include "../wheel_service_probe.h"

namespace {

using Access = ServiceControllerTestAccess;
using cfgsvc_test::RecordingWindow;
using vorlix::test::RunningStartedProcesses;
using vorlix::test::StartedProcessCount;
using wheel_service_probe::kQuitEventName;
using wheel_service_probe::QuitEventExists;

void WriteTransferFocus(DWORD value) {
  vorlix::win::UniqueKey key;
  ASSERT_EQ(::RegCreateKeyExW(HKEY_CURRENT_USER, vorlix::win::Wide(vorlix::schema::kSettingsKey), 0, nullptr, 0,
                              KEY_ALL_ACCESS, nullptr, key.put(), nullptr),
            ERROR_SUCCESS);
  ASSERT_EQ(::RegSetValueExW(key.get(), vorlix::win::Wide(vorlix::schema::kTransferFocus.valueName), 0, REG_DWORD,
                             reinterpret_cast<const BYTE*>(&value), sizeof(value)),
            ERROR_SUCCESS);
}

DWORD ReadTransferFocus() {
  DWORD value = 0xFFFFFFFF;
  DWORD size = sizeof(value);
  ::RegGetValueW(HKEY_CURRENT_USER, vorlix::win::Wide(vorlix::schema::kSettingsKey),
                 vorlix::win::Wide(vorlix::schema::kTransferFocus.valueName), RRF_RT_REG_DWORD, nullptr, &value, &size);
  return value;
}

bool HasEnded(HANDLE process) { return ::WaitForSingleObject(process, 0) == WAIT_OBJECT_0; }

// hook_peer.exe, under whatever name, with the hook installed through the library beside it: it
// answers no quit event, and stays until it is let go, which its owner does and waits for.
class InstallingPeer {
 public:
  explicit InstallingPeer(const std::wstring& program)
      : m_ready(::CreateEventW(nullptr, TRUE, FALSE, L"vorlix_test_peer_ready")),
        m_finish(::CreateEventW(nullptr, TRUE, FALSE, L"vorlix_test_peer_finish")),
        m_peer(vorlix::testing::StartChild(program, L"install vorlix_test_peer_ready vorlix_test_peer_finish")) {}
  InstallingPeer(const InstallingPeer&) = delete;
  InstallingPeer& operator=(const InstallingPeer&) = delete;
  ~InstallingPeer() {
    ::SetEvent(m_finish.get());
    if (m_peer.process) vorlix::testing::WaitForExit(m_peer.process.get(), vorlix::testing::kChildTimeoutMs);
  }

  // Waits until it has its hook in.
  bool Installed() const {
    return m_peer.process && ::WaitForSingleObject(m_ready.get(), vorlix::testing::kChildTimeoutMs) == WAIT_OBJECT_0;
  }
  DWORD Id() const { return m_peer.id; }
  HANDLE Process() const { return m_peer.process.get(); }

 private:
  vorlix::win::UniqueEvent m_ready;
  vorlix::win::UniqueEvent m_finish;
  vorlix::testing::ChildProcess m_peer;
};

class ServiceControllerTest : public testing::Test {
 protected:
  void SetUp() override {
    if (!cfgsvc_test::HasStringTable()) GTEST_SKIP() << "the string table is not linked in";
    ASSERT_TRUE(m_installation.complete());
  }

  // The service creates its event before it installs its hook: wait for both. Only then ask the
  // controller, whose check briefly creates the event itself when it is absent, and so would make
  // a service that starts at that very moment believe another copy runs.
  bool WaitUntilRunning(CServiceController& controller) {
    return m_installation.WaitForService() != 0 && QuitEventExists() && controller.IsRunning() &&
           Access::ServicePid(controller) != 0;
  }
  DWORD HookedServiceProcess() const { return m_installation.Service(); }

  static std::vector<PrivateInstallation::File> Files() {
    std::vector<PrivateInstallation::File> files = PrivateInstallation::ServiceAndLibrary();
    files.push_back({L"hook_peer.exe", L"hook_peer.exe"});
    return files;
  }
  PrivateInstallation m_installation{L"ServiceController", Files()};
};

TEST_F(ServiceControllerTest, NotRunningLeavesNoEventOpen) {
  CServiceController controller;
  EXPECT_FALSE(controller.IsRunning());
  EXPECT_EQ(Access::QuitEvent(controller), nullptr);
  EXPECT_EQ(Access::ServicePid(controller), 0u);
  EXPECT_FALSE(QuitEventExists());
  // The library stays loaded for the next check.
  EXPECT_NE(Access::HookLibrary(controller), nullptr);
  EXPECT_TRUE(Access::HasEntryPoints(controller));
}

TEST_F(ServiceControllerTest, RunningServiceIsSeenWithTheHookLibrarysProcessId) {
  CServiceController controller;
  controller.Start();
  ASSERT_TRUE(WaitUntilRunning(controller));
  EXPECT_NE(Access::QuitEvent(controller), nullptr);
  EXPECT_EQ(Access::ServicePid(controller), HookedServiceProcess());
  EXPECT_EQ(RunningStartedProcesses(), std::vector<DWORD>{Access::ServicePid(controller)});
}

TEST_F(ServiceControllerTest, StartWhileRunningCreatesNoProcess) {
  CServiceController controller;
  controller.Start();
  ASSERT_TRUE(WaitUntilRunning(controller));
  const unsigned long startedBefore = StartedProcessCount();

  controller.Start();
  CServiceController another;
  another.Start();

  EXPECT_EQ(StartedProcessCount(), startedBefore) << "a second service was started";
}

// Asked to stop, a service counts as not running at once, though it has not ended yet.
TEST_F(ServiceControllerTest, AServiceAskedToStopCountsAsNotRunningAndIsLetGo) {
  CServiceController controller;
  controller.Start();
  ASSERT_TRUE(WaitUntilRunning(controller));
  const DWORD id = Access::ServicePid(controller);
  const vorlix::win::UniqueProcess service(::OpenProcess(SYNCHRONIZE, FALSE, id));
  ASSERT_TRUE(service);
  const vorlix::win::UniqueEvent ownQuit(
      ::OpenEventW(EVENT_MODIFY_STATE, FALSE, vorlix::hook::ServiceQuitEventName(id).c_str()));
  ASSERT_TRUE(ownQuit);

  ::SetEvent(ownQuit.get());
  EXPECT_FALSE(controller.IsRunning());
  EXPECT_EQ(Access::QuitEvent(controller), nullptr);
  EXPECT_EQ(::WaitForSingleObject(service.get(), vorlix::testing::kChildTimeoutMs), WAIT_OBJECT_0);
}

// The quit event's name alone, held by some program while no service runs, is no service: the
// status says so, Stop leaves that program's event alone, and Start starts the service.
TEST_F(ServiceControllerTest, AQuitEventWithoutAServiceIsNotTakenForOne) {
  const vorlix::win::UniqueEvent stranger(::CreateEventW(nullptr, TRUE, FALSE, kQuitEventName));
  ASSERT_TRUE(stranger);
  CServiceController controller;
  EXPECT_FALSE(controller.IsRunning());
  EXPECT_EQ(Access::QuitEvent(controller), nullptr);

  controller.Stop();
  EXPECT_FALSE(HasEnded(stranger.get())) << "a program's event was signalled";

  controller.Start();
  EXPECT_TRUE(WaitUntilRunning(controller)) << "Start started no service";
  EXPECT_EQ(Access::ServicePid(controller), HookedServiceProcess());
}

TEST_F(ServiceControllerTest, StopWhileNotRunningDoesNothing) {
  CServiceController controller;
  controller.Stop();
  EXPECT_FALSE(QuitEventExists());
  // Stop returned before it let go of the library.
  EXPECT_NE(Access::HookLibrary(controller), nullptr);
}

TEST_F(ServiceControllerTest, StopEndsTheServiceWhileDroppingInputAndPainting) {
  CTestApp app;
  app.m_nBusyIdleCalls = 2;
  RecordingWindow sheet;
  CServiceController controller;
  controller.Start();
  ASSERT_TRUE(WaitUntilRunning(controller));
  const vorlix::win::UniqueProcess service(::OpenProcess(SYNCHRONIZE, FALSE, Access::ServicePid(controller)));
  ASSERT_TRUE(service);
  while (CServiceController::PumpOneFiltered()) {
  }
  sheet.Clear();
  app.m_idleCounts.clear();
  for (UINT input : {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_KEYDOWN, WM_COMMAND, WM_SYSCOMMAND}) {
    ::PostMessageW(sheet.Handle(), input, 0, 0);
  }
  ::PostMessageW(sheet.Handle(), WM_TIMER, 0, 0);
  ::InvalidateRect(sheet.Handle(), nullptr, TRUE);

  controller.Stop();

  EXPECT_TRUE(HasEnded(service.get()));
  EXPECT_EQ(Access::QuitEvent(controller), nullptr);
  EXPECT_EQ(Access::ServicePid(controller), 0u);
  EXPECT_TRUE(sheet.Received(WM_PAINT));
  EXPECT_TRUE(sheet.Received(WM_TIMER));
  for (UINT input : {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_KEYDOWN, WM_COMMAND, WM_SYSCOMMAND}) {
    EXPECT_FALSE(sheet.Received(input)) << std::hex << input;
  }
  ASSERT_GE(app.m_idleCounts.size(), 3u);
  EXPECT_EQ(std::vector<LONG>(app.m_idleCounts.begin(), app.m_idleCounts.begin() + 3), (std::vector<LONG>{0, 1, 2}));
  EXPECT_FALSE(controller.IsRunning());
  EXPECT_TRUE(RunningStartedProcesses().empty());
}

// A service that installed the hook but does not answer the quit event (hung): Stop asks it, waits
// a bounded time, and gives the sheet back. hook_peer plays it, as vorlix_run.exe of a folder.
TEST_F(ServiceControllerTest, StopGivesUpOnAServiceThatIgnoresTheQuitEvent) {
  PrivateInstallation deafFolder{L"DeafService",
                                 {{vorlix::hook::exports::kLibraryFileName, vorlix::hook::exports::kLibraryFileName},
                                  {L"hook_peer.exe", vorlix::hook::exports::kServiceFileName}}};
  ASSERT_TRUE(deafFolder.complete());
  const vorlix::win::UniqueEvent quit(::CreateEventW(nullptr, TRUE, FALSE, kQuitEventName));
  const InstallingPeer deaf(deafFolder / vorlix::hook::exports::kServiceFileName);
  ASSERT_TRUE(deaf.Installed());
  CServiceController controller;
  ASSERT_TRUE(controller.IsRunning());
  ASSERT_EQ(Access::ServicePid(controller), deaf.Id());

  const ULONGLONG before = ::GetTickCount64();
  controller.Stop();
  const ULONGLONG waitedMs = ::GetTickCount64() - before;

  // The peer would stay two minutes: returning well before says the wait has its own end.
  EXPECT_LT(waitedMs, 30000u);
  EXPECT_TRUE(HasEnded(quit.get())) << "the quit event was not signalled";
  EXPECT_FALSE(HasEnded(deaf.Process()));
  EXPECT_FALSE(controller.IsRunning());
}

// A process that installed the hook through our library but runs another program is no service.
TEST_F(ServiceControllerTest, AnInstallerThatIsNotTheServiceProgramIsNotTakenForIt) {
  const vorlix::win::UniqueEvent quit(::CreateEventW(nullptr, TRUE, FALSE, kQuitEventName));
  const InstallingPeer peer(m_installation / L"hook_peer.exe");
  ASSERT_TRUE(peer.Installed());
  ASSERT_EQ(HookedServiceProcess(), peer.Id());

  CServiceController controller;
  EXPECT_FALSE(controller.IsRunning());
  controller.Stop();
  EXPECT_FALSE(HasEnded(quit.get())) << "Stop signalled for a process that is no service";
}

TEST_F(ServiceControllerTest, RestoreDefaultsWithServiceRunningStopsRestoresAndStartsAgain) {
  CServiceController controller;
  controller.Start();
  ASSERT_TRUE(WaitUntilRunning(controller));
  const DWORD oldPid = Access::ServicePid(controller);
  const vorlix::win::UniqueProcess oldService(::OpenProcess(SYNCHRONIZE, FALSE, oldPid));
  WriteTransferFocus(0);

  controller.RestoreDefaults();

  EXPECT_TRUE(HasEnded(oldService.get()));
  EXPECT_EQ(ReadTransferFocus(), 1u);
  ASSERT_TRUE(WaitUntilRunning(controller));
  EXPECT_NE(Access::ServicePid(controller), oldPid);
  EXPECT_EQ(RunningStartedProcesses(), std::vector<DWORD>{Access::ServicePid(controller)});
}

TEST_F(ServiceControllerTest, RestoreDefaultsWithServiceStoppedOnlyRestores) {
  WriteTransferFocus(0);
  CServiceController controller;
  const unsigned long startedBefore = StartedProcessCount();

  controller.RestoreDefaults();

  EXPECT_EQ(ReadTransferFocus(), 1u);
  EXPECT_EQ(StartedProcessCount(), startedBefore + 1) << "the restore run and nothing else";
  EXPECT_FALSE(controller.IsRunning());
  EXPECT_TRUE(RunningStartedProcesses().empty());
}

TEST_F(ServiceControllerTest, DestroyedControllerReleasesTheLibraryAndTheEvent) {
  const std::wstring library = m_installation / vorlix::hook::exports::kLibraryFileName;
  const std::wstring service = m_installation / vorlix::hook::exports::kServiceFileName;
  // The system keeps the library in a process once a service's hook has run there.
  const bool loadedByTheHook = ::GetModuleHandleW(library.c_str()) != nullptr;
  vorlix::testing::ChildProcess running = vorlix::testing::StartChild(service, L"");
  ASSERT_TRUE(running.process);
  ASSERT_EQ(m_installation.WaitForService(), running.id);
  {
    CServiceController controller;
    ASSERT_TRUE(controller.IsRunning());
    ASSERT_NE(::GetModuleHandleW(library.c_str()), nullptr);
  }
  EXPECT_EQ(::GetModuleHandleW(library.c_str()) != nullptr, loadedByTheHook);
  // Once the service has ended, its event lives on only if the controller still held it.
  EXPECT_EQ(vorlix::testing::RunChild(service, L"/stop"), std::optional<DWORD>(0));
  EXPECT_FALSE(static_cast<bool>(vorlix::win::UniqueEvent(
      ::OpenEventW(SYNCHRONIZE, FALSE, vorlix::hook::ServiceQuitEventName(running.id).c_str()))));
  EXPECT_FALSE(QuitEventExists());
}

// Start tells the user what the status of a service that ended at once means; the name squatters
// below are what a hostile or broken program can do, the other folder's service what a user can.
TEST_F(ServiceControllerTest, StartReportsWhatAServiceThatEndedAtOnceMeans) {
  vorlix::test::DenyEveryone denied;
  struct Case {
    const char* what;
    std::function<HANDLE()> take;
    UINT messageId;
  };
  const Case cases[] = {
      {"the lock, held by a program", [] { return ::CreateMutexW(nullptr, TRUE, vorlix::hook::exports::kServiceMutexName); },
       IDS_ERR_SERVICE_NAME_TAKEN},
      {"the quit event, nobody may open it",
       [&] { return ::CreateEventW(&denied.attributes, TRUE, FALSE, kQuitEventName); }, IDS_ERR_SERVICE_NAME_TAKEN},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const vorlix::win::UniqueKernelHandle squatter(c.take());
    ASSERT_TRUE(squatter);
    CServiceController controller;
    EXPECT_FALSE(controller.IsRunning());

    EXPECT_EQ(cfgsvc_test::StartFailure(controller), LoadResourceString(c.messageId));
    EXPECT_FALSE(controller.IsRunning());
    EXPECT_EQ(HookedServiceProcess(), 0u);
  }
}

// Another folder's service (a zip's, while this installation's is stopped): this folder's service is
// not running, and the one Start runs gives way, which Start says.
TEST_F(ServiceControllerTest, StartSaysWhenAnotherFoldersServiceRuns) {
  const vorlix::test::ScratchFolder otherFolder(L"OtherFoldersService");
  for (const wchar_t* file : {vorlix::hook::exports::kServiceFileName, vorlix::hook::exports::kLibraryFileName}) {
    ASSERT_TRUE(otherFolder.CopyIn(m_installation / file, file));
  }
  std::optional<vorlix::hook::HookLibrary> otherLibrary =
      vorlix::hook::HookLibrary::Load(otherFolder / vorlix::hook::exports::kLibraryFileName);
  ASSERT_TRUE(otherLibrary);
  vorlix::testing::ChildProcess other =
      vorlix::testing::StartChild(otherFolder / vorlix::hook::exports::kServiceFileName, L"");
  ASSERT_TRUE(other.process);
  // Ended before its library is let go, and that before its folder goes.
  struct EndOther {
    vorlix::testing::ChildProcess& process;
    std::optional<vorlix::hook::HookLibrary>& library;
    ~EndOther() {
      ::TerminateProcess(process.process.get(), 1);
      vorlix::testing::WaitForExit(process.process.get(), vorlix::testing::kChildTimeoutMs);
      library.reset();
    }
  } endOther{other, otherLibrary};
  ASSERT_TRUE(vorlix::testing::Eventually([&] { return otherLibrary->GetProcessID() == other.id; }));

  CServiceController controller;
  EXPECT_FALSE(controller.IsRunning()) << "another folder's service counted as this folder's";
  EXPECT_EQ(cfgsvc_test::StartFailure(controller), LoadResourceString(IDS_ERR_SERVICE_ALREADY_RUNNING));
  EXPECT_EQ(vorlix::testing::WaitForExit(other.process.get(), 0), std::nullopt) << "the other service was stopped";
}

TEST(GetServiceController, IsOneObjectForTheWholeRun) {
  EXPECT_EQ(&GetServiceController(), &GetServiceController());
}

}  // namespace
