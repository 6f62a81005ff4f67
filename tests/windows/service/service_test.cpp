// vorlix_run.exe as the configuration program drives it: started by command line, watched through
// the hook library's quit event and GetProcessID, stopped by signalling the event; and as an
// installer drives it, stopped by "vorlix_run.exe /stop". The service, the library and
// hook_peer.exe are copied beside this test so that all load the same library file.
#include <windows.h>

#include <gtest/gtest.h>

#include <aclapi.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "../hook/child_process.h"
#include "exit_codes.h"
#include "hook_library.h"
#include "deny_everyone.h"
#include "scratch_folder.h"
#include "service_lock.h"
#include "service_program.h"
#include "../hook/shared_section.h"
#include "kernel_objects.h"
#include "unique_handle.h"

namespace vorlix {
namespace {

using hook::HookLibrary;
using testing::ChildProcess;
using testing::Eventually;
using testing::RunChild;
using testing::StartChild;
using testing::WaitForExit;
using win::UniqueEvent;

constexpr DWORD kStartUpWaitMs = 5000;  // what the configuration program grants the service

std::wstring Service() { return hook::PathBesideProgram(L"vorlix_run.exe"); }

class WheelService : public ::testing::Test {
 protected:
  void SetUp() override {
    library_ = HookLibrary::Load(hook::PathBesideProgram(hook::exports::kLibraryFileName));
    ASSERT_TRUE(library_);
    ASSERT_EQ(0u, library_->GetProcessID()) << "a hook left over from an earlier test";
    ASSERT_FALSE(QuitEventExists()) << "a service left over from an earlier test";
  }
  void TearDown() override {
    if (library_) library_->RemoveHook();
  }

  bool QuitEventExists() const {
    bool existed = false;
    UniqueEvent probe(library_->GetQuitEventHandle(&existed));
    return existed;
  }

  // Starts the service and waits, as the configuration program does, until it is idle for input.
  ChildProcess StartService() const {
    ChildProcess service = StartChild(Service(), L"");
    EXPECT_TRUE(service.process);
    if (service.process) {
      EXPECT_EQ(0u, WaitForInputIdle(service.process.get(), kStartUpWaitMs))
          << "the service must take its messages once the hook is installed";
    }
    return service;
  }

  // Signals the quit event and gives the service's exit code.
  std::optional<DWORD> StopService(const ChildProcess& service) const {
    UniqueEvent quit(library_->GetQuitEventHandle(nullptr));
    EXPECT_TRUE(quit);
    SetEvent(quit.get());
    std::optional<DWORD> code = WaitForExit(service.process.get(), testing::kChildTimeoutMs);
    if (!code) TerminateProcess(service.process.get(), 1);
    return code;
  }

  std::optional<HookLibrary> library_;
  // The lock records a case writes, kept until the case ends.
  std::vector<win::UniqueKernelHandle> records_;
};

std::optional<DWORD> RunStop(const std::wstring& service = Service()) { return RunChild(service, L"/stop"); }

// A copy of the service and its library in a folder of its own: a library file of its own, so the
// hook state that this test's library shares knows nothing of a service started from there.
class ServiceCopy {
 public:
  ServiceCopy() : folder_(L"other_copy") {
    for (const wchar_t* file : kFiles) copied_ = folder_.CopyIn(hook::PathBesideProgram(file), file) && copied_;
  }
  bool copied() const { return copied_; }
  std::wstring service() const { return folder_ / L"vorlix_run.exe"; }
  std::wstring library() const { return folder_ / L"vorlix_hook.dll"; }

 private:
  static constexpr const wchar_t* kFiles[] = {L"vorlix_run.exe", L"vorlix_hook.dll"};
  test::ScratchFolder folder_;
  bool copied_ = true;
};

TEST_F(WheelService, StopSignalsTheServiceAndWaitsForItsEnd) {
  ChildProcess service = StartService();
  ASSERT_TRUE(service.process);

  EXPECT_EQ(std::optional<DWORD>(service::kExitOk), RunStop());
  EXPECT_EQ(std::optional<DWORD>(service::kExitOk), WaitForExit(service.process.get(), 0))
      << "ended, and cleanly, before /stop returned";
  EXPECT_EQ(0u, library_->GetProcessID());
  EXPECT_FALSE(QuitEventExists());
}

TEST_F(WheelService, StopWithoutAServiceSaysSoAndCreatesNothing) {
  EXPECT_EQ(std::optional<DWORD>(service::kExitNotRunning), RunChild(Service(), L" /STOP "));
  EXPECT_FALSE(QuitEventExists());
}

TEST_F(WheelService, StopEndsAServiceThatUsesAnotherCopyOfTheLibrary) {
  ServiceCopy copy;
  ASSERT_TRUE(copy.copied());
  ChildProcess other = StartChild(copy.service(), L"");
  ASSERT_TRUE(other.process);
  WaitForInputIdle(other.process.get(), kStartUpWaitMs);
  ASSERT_TRUE(QuitEventExists());
  ASSERT_EQ(0u, library_->GetProcessID()) << "the copy's hook state is its own";

  EXPECT_EQ(std::optional<DWORD>(service::kExitOk), RunStop());
  EXPECT_EQ(std::optional<DWORD>(service::kExitOk), WaitForExit(other.process.get(), testing::kChildTimeoutMs));
  EXPECT_FALSE(QuitEventExists());
}

TEST_F(WheelService, StopGivesUpOnAServiceThatDoesNotEnd) {
  // This test plays a service that ignores its quit event: it holds the event and the hook.
  bool existed = true;
  UniqueEvent quit(library_->GetQuitEventHandle(&existed));
  ASSERT_TRUE(quit);
  ASSERT_FALSE(existed);
  ASSERT_TRUE(library_->InstallHook());

  EXPECT_EQ(std::optional<DWORD>(service::kExitStopTimedOut), RunStop());
  EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(quit.get(), 0)) << "it was asked to stop";
}

TEST_F(WheelService, StopReportsAQuitEventNameTakenByAnotherObject) {
  win::UniqueMutex squatter(CreateMutexW(nullptr, FALSE, hook::exports::kQuitEventName));
  ASSERT_TRUE(squatter);
  EXPECT_EQ(std::optional<DWORD>(service::kExitNoQuitEvent), RunStop());
}

TEST_F(WheelService, RunsWithItsHookUntilTheQuitEventAndThenRemovesIt) {
  ChildProcess service = StartService();
  ASSERT_TRUE(service.process);
  EXPECT_TRUE(QuitEventExists());
  EXPECT_EQ(service.id, library_->GetProcessID());
  EXPECT_EQ(DWORD{WAIT_TIMEOUT}, WaitForSingleObject(service.process.get(), 0)) << "still running";

  EXPECT_EQ(std::optional<DWORD>(service::kExitOk), StopService(service));
  EXPECT_EQ(0u, library_->GetProcessID()) << "the hook was removed";
  EXPECT_FALSE(QuitEventExists()) << "the service closed its event handle";
}

TEST_F(WheelService, SecondServiceEndsAtOnceAndLeavesTheFirstRunning) {
  ChildProcess first = StartService();
  ASSERT_TRUE(first.process);

  EXPECT_EQ(std::optional<DWORD>(service::kExitAlreadyRunning), RunChild(Service(), L""));
  EXPECT_EQ(first.id, library_->GetProcessID());
  EXPECT_EQ(DWORD{WAIT_TIMEOUT}, WaitForSingleObject(first.process.get(), 0));

  EXPECT_EQ(std::optional<DWORD>(service::kExitOk), StopService(first));
}

// One service per bitness and session, whichever folder it runs from: the copy's library would
// let its service hook every program a second time.
TEST_F(WheelService, ASecondServiceFromAnotherFolderEndsAndLeavesNoRecordInItsLibrary) {
  ServiceCopy copy;
  ASSERT_TRUE(copy.copied());
  // Loaded here first, so that the copy's record outlives its service and can be read.
  const win::UniqueModule copyLibrary(LoadLibraryW(copy.library().c_str()));
  ASSERT_TRUE(copyLibrary);
  const hook::dll::SharedHookState* copyRecord = testing::SharedRecordOf(copyLibrary.get());
  ASSERT_NE(nullptr, copyRecord);
  ChildProcess first = StartService();
  ASSERT_TRUE(first.process);

  ChildProcess second = StartChild(copy.service(), L"");
  ASSERT_TRUE(second.process);
  EXPECT_EQ(std::optional<DWORD>(service::kExitAlreadyRunning),
            WaitForExit(second.process.get(), testing::kChildTimeoutMs));
  EXPECT_EQ(0u, copyRecord->installerProcessId);
  EXPECT_EQ(0u, copyRecord->hookHandle);
  EXPECT_EQ(first.id, library_->GetProcessID());

  EXPECT_EQ(std::optional<DWORD>(service::kExitOk), StopService(first));
}

// The request reaches the running service even though a newcomer opened the event meanwhile.
TEST_F(WheelService, AStopRequestMadeWhileASecondServiceStartsIsKept) {
  ServiceCopy copy;
  ASSERT_TRUE(copy.copied());
  ChildProcess first = StartService();
  ASSERT_TRUE(first.process);
  // Held still, so that it sees the request only after the newcomer has come and gone.
  const win::UniqueKernelHandle firstThread(OpenThread(THREAD_SUSPEND_RESUME, FALSE, first.threadId));
  ASSERT_TRUE(firstThread);
  ASSERT_NE(static_cast<DWORD>(-1), SuspendThread(firstThread.get()));
  UniqueEvent quit(library_->GetQuitEventHandle(nullptr));
  ASSERT_TRUE(quit);
  SetEvent(quit.get());

  ChildProcess second = StartChild(copy.service(), L"");
  const std::optional<DWORD> secondCode =
      second.process ? WaitForExit(second.process.get(), testing::kChildTimeoutMs) : std::nullopt;
  ResumeThread(firstThread.get());

  EXPECT_EQ(std::optional<DWORD>(service::kExitAlreadyRunning), secondCode);
  EXPECT_EQ(std::optional<DWORD>(service::kExitOk), WaitForExit(first.process.get(), testing::kChildTimeoutMs))
      << "the stop request was lost";
}

// Two starts at the same moment, from one folder (one library) or from two: one service hooks,
// the other ends with its code and leaves no record.
TEST_F(WheelService, OfTwoServicesStartedTogetherExactlyOneHooks) {
  for (const bool fromAnotherFolder : {false, true}) {
    SCOPED_TRACE(fromAnotherFolder ? "another folder" : "one folder");
    ServiceCopy copy;
    ASSERT_TRUE(copy.copied());
    const std::optional<HookLibrary> copyLibrary = HookLibrary::Load(copy.library());
    ASSERT_TRUE(copyLibrary);
    struct Started {
      ChildProcess child;
      const HookLibrary* library;
    };
    Started services[] = {{StartChild(Service(), L""), &*library_},
                          {fromAnotherFolder ? StartChild(copy.service(), L"") : StartChild(Service(), L""),
                           fromAnotherFolder ? &*copyLibrary : &*library_}};
    ASSERT_TRUE(services[0].child.process && services[1].child.process);

    const HANDLE both[] = {services[0].child.process.get(), services[1].child.process.get()};
    const DWORD firstToEnd = WaitForMultipleObjects(2, both, FALSE, testing::kChildTimeoutMs) - WAIT_OBJECT_0;
    ASSERT_LT(firstToEnd, 2u) << "both services run";
    const Started& loser = services[firstToEnd];
    const Started& winner = services[1 - firstToEnd];
    EXPECT_EQ(std::optional<DWORD>(service::kExitAlreadyRunning), WaitForExit(loser.child.process.get(), 0));
    EXPECT_EQ(std::nullopt, WaitForExit(winner.child.process.get(), 0));
    EXPECT_TRUE(Eventually([&] { return winner.library->GetProcessID() == winner.child.id; }));
    if (loser.library != winner.library) {
      EXPECT_EQ(0u, loser.library->GetProcessID());
    }

    EXPECT_EQ(std::optional<DWORD>(service::kExitOk), StopService(winner.child));
  }
}

// A recorded installer this user may not open (another account's or a system process, which got
// the id of a service that died): a service of this user could always be opened, so the record
// is stale and does not keep a new service from hooking.
TEST_F(WheelService, ReplacesTheRecordOfAProcessThisUserMayNotOpen) {
  UniqueEvent ready(CreateEventW(nullptr, TRUE, FALSE, L"vorlix_test_denied_ready"));
  UniqueEvent finish(CreateEventW(nullptr, TRUE, FALSE, L"vorlix_test_denied_finish"));
  ChildProcess stranger = StartChild(hook::PathBesideProgram(L"hook_peer.exe"),
                                     L"install vorlix_test_denied_ready vorlix_test_denied_finish");
  ASSERT_TRUE(stranger.process);
  ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(ready.get(), testing::kChildTimeoutMs));
  ASSERT_EQ(stranger.id, library_->GetProcessID());
  // An empty access list: nobody but its owner's right to change the list again may open it.
  ACL emptyAcl;
  ASSERT_TRUE(InitializeAcl(&emptyAcl, sizeof emptyAcl, ACL_REVISION));
  ASSERT_EQ(static_cast<DWORD>(ERROR_SUCCESS),
            SetSecurityInfo(stranger.process.get(), SE_KERNEL_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr,
                            &emptyAcl, nullptr));
  const win::UniqueProcess probe(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION | SYNCHRONIZE, FALSE, stranger.id));
  ASSERT_FALSE(probe);
  ASSERT_EQ(static_cast<DWORD>(ERROR_ACCESS_DENIED), GetLastError());

  EXPECT_EQ(0u, library_->GetProcessID()) << "a process this user may not open is named as the installer";
  ChildProcess service = StartService();
  ASSERT_TRUE(service.process);
  EXPECT_EQ(service.id, library_->GetProcessID());
  EXPECT_EQ(std::optional<DWORD>(service::kExitOk), StopService(service));

  SetEvent(finish.get());
  EXPECT_TRUE(WaitForExit(stranger.process.get(), testing::kChildTimeoutMs));
}

TEST_F(WheelService, FailingInstallEndsWithItsCodeAndReleasesTheEvent) {
  ASSERT_TRUE(library_->InstallHook());  // a live hook of another process: this one

  EXPECT_EQ(std::optional<DWORD>(service::kExitInstallFailed), RunChild(Service(), L""));
  EXPECT_EQ(GetCurrentProcessId(), library_->GetProcessID()) << "the live hook is left alone";
  EXPECT_FALSE(QuitEventExists());
}

// A peer installs the hook and is killed: its record stays behind without a hook.
void KillAnInstaller(ChildProcess& installer) {
  UniqueEvent ready(CreateEventW(nullptr, TRUE, FALSE, L"vorlix_test_killed_ready"));
  UniqueEvent finish(CreateEventW(nullptr, TRUE, FALSE, L"vorlix_test_killed_finish"));
  installer = StartChild(hook::PathBesideProgram(L"hook_peer.exe"),
                         L"install vorlix_test_killed_ready vorlix_test_killed_finish");
  ASSERT_TRUE(installer.process);
  ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(ready.get(), testing::kChildTimeoutMs));
  ASSERT_TRUE(TerminateProcess(installer.process.get(), 1));
  ASSERT_TRUE(WaitForExit(installer.process.get(), testing::kChildTimeoutMs));
}

TEST_F(WheelService, ReplacesTheHookRecordOfAServiceThatDied) {
  ChildProcess dead;
  ASSERT_NO_FATAL_FAILURE(KillAnInstaller(dead));
  const hook::dll::SharedHookState* record = testing::SharedRecordOf(GetModuleHandleW(hook::exports::kLibraryFileName));
  ASSERT_NE(nullptr, record);
  ASSERT_EQ(dead.id, record->installerProcessId) << "the record outlives its installer";
  EXPECT_EQ(0u, library_->GetProcessID()) << "but names no process once its installer is gone";

  ChildProcess service = StartService();
  ASSERT_TRUE(service.process);
  EXPECT_EQ(service.id, library_->GetProcessID());
  EXPECT_EQ(std::optional<DWORD>(service::kExitOk), StopService(service));
}

// A service killed while someone (the configuration program) held its quit event, perhaps already
// signalled: the event lives on without a service, and must not keep a new one from running.
TEST_F(WheelService, RunsWhenTheQuitEventOutlivedAServiceThatDied) {
  UniqueEvent heldQuitEvent(library_->GetQuitEventHandle(nullptr));
  ASSERT_TRUE(heldQuitEvent);
  ChildProcess killed;
  ASSERT_NO_FATAL_FAILURE(KillAnInstaller(killed));
  ASSERT_TRUE(SetEvent(heldQuitEvent.get())) << "a stop request that the dead service never saw";

  ChildProcess service = StartService();
  ASSERT_TRUE(service.process);
  EXPECT_EQ(service.id, library_->GetProcessID());
  EXPECT_EQ(DWORD{WAIT_TIMEOUT}, WaitForSingleObject(service.process.get(), 0)) << "it runs, not quits";
  EXPECT_EQ(DWORD{WAIT_TIMEOUT}, WaitForSingleObject(heldQuitEvent.get(), 0)) << "the old request was cleared";
  heldQuitEvent.reset();
  EXPECT_EQ(std::optional<DWORD>(service::kExitOk), StopService(service));
}

TEST_F(WheelService, WithoutItsLibraryEndsWithItsCodeAndCreatesNoEvent) {
  const test::ScratchFolder folder(L"without_library");
  ASSERT_TRUE(folder.CopyIn(Service(), L"vorlix_run.exe"));

  EXPECT_EQ(std::optional<DWORD>(service::kExitLibraryUnavailable), RunChild(folder / L"vorlix_run.exe", L""));
  EXPECT_FALSE(QuitEventExists());
}

// Another program took a name the service needs: its bitness's lock or the quit event. The service
// ends with a status of its own, not 13: no service runs, and the user must look for that program.
TEST_F(WheelService, ANameTakenByAProgramThatIsNoServiceEndsWithItsOwnCode) {
  const wchar_t* const lock = hook::exports::kServiceMutexName;
  const wchar_t* const quit = hook::exports::kQuitEventName;
  test::DenyEveryone denied;
  struct Case {
    const char* squatter;
    std::function<HANDLE()> take;
  };
  const Case cases[] = {
      {"the lock, held", [&] { return CreateMutexW(nullptr, TRUE, lock); }},
      {"the lock, held with a record naming its holder", [&] {
         // This test program runs and writes the record as a service would: it is still no service.
         records_.emplace_back(CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0,
                                                  sizeof(service::ServiceRecord), hook::exports::kServiceRecordName));
         const win::UniqueMappedView view(MapViewOfFile(records_.back().get(), FILE_MAP_WRITE, 0, 0, 0));
         if (view) {
           *static_cast<service::ServiceRecord*>(view.get()) =
               service::ServiceRecord{GetCurrentProcessId(), 0, hook::ProcessStartTime(GetCurrentProcess())};
         }
         return CreateMutexW(nullptr, TRUE, lock);
       }},
      {"the lock's name, an event", [&] { return CreateEventW(nullptr, TRUE, FALSE, lock); }},
      {"the lock, nobody may open it", [&] { return CreateMutexW(&denied.attributes, FALSE, lock); }},
      {"the quit event's name, a mutex", [&] { return CreateMutexW(nullptr, FALSE, quit); }},
      {"the quit event, nobody may open it", [&] { return CreateEventW(&denied.attributes, TRUE, FALSE, quit); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.squatter);
    const win::UniqueKernelHandle squatter(c.take());
    ASSERT_TRUE(squatter);

    EXPECT_EQ(std::optional<DWORD>(service::kExitNameTaken), RunChild(Service(), L""));
    EXPECT_EQ(0u, library_->GetProcessID()) << "a hook without a way to stop it";
    records_.clear();
  }
}

TEST_F(WheelService, UnknownArgumentIsRefusedWithoutStarting) {
  EXPECT_EQ(std::optional<DWORD>(service::kExitBadCommandLine), RunChild(Service(), L"/restart"));
  EXPECT_EQ(std::optional<DWORD>(service::kExitBadCommandLine), RunChild(Service(), L"/restore extra"));
  EXPECT_FALSE(QuitEventExists());
  EXPECT_EQ(0u, library_->GetProcessID());
}

}  // namespace
}  // namespace vorlix
