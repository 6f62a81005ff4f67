// A 64-bit wheel service and its companion: started with it from x86\, ended with it, by its own
// quit event, and a companion that fails to start or dies leaves the service serving. 32-bit code
// cannot run here, so x86\ holds the 64-bit stand-in: the same sources in the companion's role,
// with the 32-bit half's mutex and a library file, so a shared section, of its own.
#include <windows.h>
#include <tlhelp32.h>

#include <gtest/gtest.h>

#include <list>
#include <optional>
#include <string>
#include <vector>

#include "../hook/child_process.h"
#include "exit_codes.h"
#include "hook_library.h"
#include "pause_hot_key_press.h"
#include "settings_schema.h"
#include "wide_text.h"
#include "scratch_folder.h"
#include "kernel_objects.h"
#include "unique_handle.h"

namespace vorlix {
namespace {

using hook::HookLibrary;
using testing::ChildProcess;
using testing::Eventually;
using testing::kPauseHotKey;
using testing::PressPauseHotKey;
using testing::RunChild;
using testing::StartChild;
using testing::WaitForExit;
using win::UniqueEvent;
using win::UniqueHandle;
using win::UniqueProcess;

constexpr const wchar_t* kService = L"vorlix_run.exe";
constexpr const wchar_t* kLibrary = L"vorlix_hook.dll";
// Spelled out rather than taken from the library's header: tools outside this code stop Vorlix by
// exactly this name.
constexpr const wchar_t* kDocumentedQuitEventName = L"Vorlix_ev_quit_2df4926f-e61a-11d3-b29c-00e0291d2688";

bool EventExists(const wchar_t* name) {
  return static_cast<bool>(UniqueEvent(OpenEventW(SYNCHRONIZE, FALSE, name)));
}

// When the process `id` was created; 0 when it cannot be asked.
ULONGLONG CreationTimeOf(DWORD id) {
  const UniqueProcess process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, id));
  FILETIME created{}, exited{}, kernel{}, user{};
  if (!process || !GetProcessTimes(process.get(), &created, &exited, &kernel, &user)) return 0;
  return (static_cast<ULONGLONG>(created.dwHighDateTime) << 32) | created.dwLowDateTime;
}

// The ids of the running processes that `parentId` started. A process records only its parent's
// id, which the system hands out again: one that an earlier holder of the id started, and that
// outlived it, is older than the parent and no child of it.
std::vector<DWORD> ChildrenOf(DWORD parentId) {
  std::vector<DWORD> children;
  const ULONGLONG parentCreated = CreationTimeOf(parentId);
  UniqueHandle<HANDLE, win::KernelHandleTraits> snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
  if (!snapshot || snapshot.get() == INVALID_HANDLE_VALUE) return children;
  PROCESSENTRY32W entry{};
  entry.dwSize = sizeof entry;
  for (BOOL more = Process32FirstW(snapshot.get(), &entry); more; more = Process32NextW(snapshot.get(), &entry)) {
    if (entry.th32ParentProcessID == parentId && CreationTimeOf(entry.th32ProcessID) >= parentCreated) {
      children.push_back(entry.th32ProcessID);
    }
  }
  return children;
}

bool QuitEventExists() { return EventExists(hook::exports::kQuitEventName); }
bool CompanionEventExists(DWORD serviceId) { return EventExists(hook::CompanionQuitEventName(serviceId).c_str()); }

// kSlowCompanionService: x86\vorlix_run.exe comes up only when the test lets it (slow_companion).
enum class Part { kCompanionService, kCompanionLibrary, kSlowCompanionService };

// An installed folder built for one test, in a scratch folder of its own: the service and its
// library, and in x86\ the parts of the companion the case asks for. Removed again at the end.
class InstalledFolder {
 public:
  InstalledFolder(const wchar_t* name, const std::vector<Part>& companionParts) : folder_(name) {
    Copy(hook::PathBesideProgram(kService), kService);
    Copy(hook::PathBesideProgram(kLibrary), kLibrary);
    const std::wstring standIn = hook::PathBesideProgram(L"stand_in\\");
    const std::wstring companion = std::wstring(hook::exports::kCompanionFolder) + L"\\";
    for (Part part : companionParts) {
      if (part == Part::kSlowCompanionService) {
        Copy(hook::PathBesideProgram(L"slow_companion.exe"), companion + kService);
        Copy(standIn + kService, companion + L"later\\" + kService);
        Copy(standIn + kLibrary, companion + L"later\\" + kLibrary);
        continue;
      }
      const wchar_t* file = part == Part::kCompanionService ? kService : kLibrary;
      Copy(standIn + file, companion + file);
    }
  }
  // A folder holding the companion's stand-ins as a service of their own: a 32-bit service the
  // user started, from another folder.
  struct StandInsAsService {};
  InstalledFolder(const wchar_t* name, StandInsAsService) : folder_(name) {
    const std::wstring standIn = hook::PathBesideProgram(L"stand_in\\");
    Copy(standIn + kService, kService);
    Copy(standIn + kLibrary, kLibrary);
  }
  bool complete() const { return complete_; }
  std::wstring service() const { return folder_ / kService; }
  std::wstring library() const { return folder_ / kLibrary; }
  // The slow companion's own library, in later\ (Part::kSlowCompanionService).
  std::wstring companionLaterLibrary() const {
    return folder_ / (std::wstring(hook::exports::kCompanionFolder) + L"\\later\\" + kLibrary);
  }
  std::wstring companionService() const {
    return folder_ / (std::wstring(hook::exports::kCompanionFolder) + L"\\" + kService);
  }
  std::wstring companionLibrary() const {
    return folder_ / (std::wstring(hook::exports::kCompanionFolder) + L"\\" + kLibrary);
  }

 private:
  void Copy(const std::wstring& from, const std::wstring& relative) {
    complete_ = folder_.CopyIn(from, relative) && complete_;
  }

  test::ScratchFolder folder_;
  bool complete_ = true;
};

class CompanionService : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(QuitEventExists()) << "a service left over from an earlier test";
  }
  // The processes end first, then the library is let go, and only then do the folders go, whose
  // files those held.
  void TearDown() override {
    for (const UniqueProcess* process : {&companion_, &service_.process}) {
      if (*process && WaitForSingleObject(process->get(), 0) == WAIT_TIMEOUT) {
        TerminateProcess(process->get(), 1);
        WaitForSingleObject(process->get(), testing::kChildTimeoutMs);
      }
    }
    companion_.reset();
    service_ = ChildProcess();
    library_.reset();
    folders_.clear();
  }

  // The folder of a case, kept until TearDown.
  const InstalledFolder& Install(const wchar_t* name, const std::vector<Part>& companionParts) {
    return folders_.emplace_back(name, companionParts);
  }

  // Starts the folder's service and loads its library, to see the service's hook from here.
  void StartService(const InstalledFolder& folder) {
    ASSERT_TRUE(folder.complete());
    library_ = HookLibrary::Load(folder.library());
    ASSERT_TRUE(library_);
    service_ = StartChild(folder.service(), L"");
    ASSERT_TRUE(service_.process);
    ASSERT_TRUE(Eventually([&] { return library_->GetProcessID() == service_.id; })) << "the service's hook";
  }

  // Waits until the companion has its quit event, and opens it by its parent relation.
  void AwaitCompanion() {
    ASSERT_TRUE(Eventually([&] { return CompanionEventExists(service_.id); })) << "the companion's event";
    AwaitCompanionStarted();
  }

  // Waits until the service has started its companion (a slow one: the program in x86\), and
  // opens it by its parent relation.
  void AwaitCompanionStarted() {
    ASSERT_TRUE(Eventually([&] { return !ChildrenOf(service_.id).empty(); })) << "the companion was started";
    const std::vector<DWORD> children = ChildrenOf(service_.id);
    ASSERT_EQ(1u, children.size()) << "one companion, started by the service";
    companion_.reset(OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, children[0]));
    ASSERT_TRUE(companion_);
  }

  // The service still runs with its hook installed and its quit event in place.
  void ExpectServiceServing() const {
    EXPECT_EQ(std::nullopt, WaitForExit(service_.process.get(), 0)) << "the service ended";
    EXPECT_EQ(service_.id, library_->GetProcessID()) << "the service's hook is gone";
    EXPECT_TRUE(QuitEventExists());
  }

  // Ends the service as the end of the session does, without its quit event: only what it does
  // itself reaches anyone else.
  void EndServiceByWmQuit() {
    // Refused until the thread has its message queue.
    ASSERT_TRUE(Eventually([&] { return PostThreadMessageW(service_.threadId, WM_QUIT, 0, 0) != FALSE; }));
    EXPECT_EQ(std::optional<DWORD>(service::kExitOk), WaitForExit(service_.process.get(), testing::kChildTimeoutMs));
  }

  std::list<InstalledFolder> folders_;
  std::optional<HookLibrary> library_;
  ChildProcess service_;
  UniqueProcess companion_;
};

// The user's pause hotkey as the Options page stores it, for the services started while it lives;
// the value it replaced (or none) comes back at the end.
class PauseHotKeySetting {
 public:
  explicit PauseHotKeySetting(DWORD hotKey) {
    DWORD size = sizeof previous_;
    hadValue_ = RegGetValueW(HKEY_CURRENT_USER, Key(), Name(), RRF_RT_REG_DWORD, nullptr, &previous_, &size) ==
                ERROR_SUCCESS;
    written_ = RegSetKeyValueW(HKEY_CURRENT_USER, Key(), Name(), REG_DWORD, &hotKey, sizeof hotKey) == ERROR_SUCCESS;
  }
  ~PauseHotKeySetting() {
    if (hadValue_) {
      RegSetKeyValueW(HKEY_CURRENT_USER, Key(), Name(), REG_DWORD, &previous_, sizeof previous_);
    } else {
      RegDeleteKeyValueW(HKEY_CURRENT_USER, Key(), Name());
    }
  }
  bool written() const { return written_; }

 private:
  static const wchar_t* Key() { return win::Wide(schema::kSettingsKey); }
  static const wchar_t* Name() { return win::Wide(schema::kPauseHotKeyValue); }
  bool hadValue_ = false;
  bool written_ = false;
  DWORD previous_ = 0;
};

// The service's pause reaches its companion's copy of the library (a shared section of its own),
// from the hotkey on and back; a service started afterwards runs.
TEST_F(CompanionService, CompanionFollowsItsServicesPause) {
  const PauseHotKeySetting hotKey(kPauseHotKey);
  ASSERT_TRUE(hotKey.written());
  const InstalledFolder& folder = Install(L"companion_pause", {Part::kCompanionService, Part::kCompanionLibrary});
  const std::optional<HookLibrary> companionLibrary = HookLibrary::Load(folder.companionLibrary());
  ASSERT_TRUE(companionLibrary);
  StartService(folder);
  AwaitCompanion();
  ASSERT_FALSE(library_->IsPaused()) << "a new service starts running";
  ASSERT_FALSE(companionLibrary->IsPaused());

  for (const bool paused : {true, false}) {
    SCOPED_TRACE(paused ? "paused" : "resumed");
    ASSERT_TRUE(PressPauseHotKey());
    EXPECT_TRUE(Eventually([&] { return library_->IsPaused() == paused; })) << "the service's own library";
    EXPECT_TRUE(Eventually([&] { return companionLibrary->IsPaused() == paused; })) << "the companion's library";
  }

  ASSERT_TRUE(PressPauseHotKey());
  ASSERT_TRUE(Eventually([&] { return companionLibrary->IsPaused(); }));
  EXPECT_EQ(std::optional<DWORD>(service::kExitOk), RunChild(folder.service(), L"/stop"));
  EXPECT_EQ(std::optional<DWORD>(service::kExitOk), WaitForExit(service_.process.get(), testing::kChildTimeoutMs));
  ASSERT_TRUE(Eventually([&] { return WaitForExit(companion_.get(), 0).has_value(); }));
  companion_.reset();
  StartService(folder);
  AwaitCompanion();
  EXPECT_FALSE(library_->IsPaused()) << "the pause survives no stop";
  EXPECT_FALSE(companionLibrary->IsPaused());
  EXPECT_EQ(std::optional<DWORD>(service::kExitOk), RunChild(folder.service(), L"/stop"));
}

// Whichever tool ends Vorlix by the quit event's documented name ends both halves.
TEST_F(CompanionService, StopAndTheQuitEventEndBoth) {
  struct Case {
    const char* how;
    bool byStopCommand;  // else the test signals the event itself
  };
  for (const Case& c : {Case{"vorlix_run.exe /stop", true}, Case{"the documented quit event", false}}) {
    SCOPED_TRACE(c.how);
    const InstalledFolder& folder = Install(L"companion_stop", {Part::kCompanionService, Part::kCompanionLibrary});
    StartService(folder);
    AwaitCompanion();

    if (c.byStopCommand) {
      EXPECT_EQ(std::optional<DWORD>(service::kExitOk), RunChild(folder.service(), L"/stop"));
    } else {
      const UniqueEvent quit(OpenEventW(EVENT_MODIFY_STATE, FALSE, kDocumentedQuitEventName));
      ASSERT_TRUE(quit);
      SetEvent(quit.get());
    }
    EXPECT_EQ(std::optional<DWORD>(service::kExitOk), WaitForExit(service_.process.get(), testing::kChildTimeoutMs));
    EXPECT_EQ(std::optional<DWORD>(service::kExitOk), WaitForExit(companion_.get(), 0))
        << "the companion had ended, cleanly, before its service";
    EXPECT_FALSE(QuitEventExists());
    EXPECT_FALSE(CompanionEventExists(service_.id));
    TearDown();
  }
}

TEST_F(CompanionService, EndsWhenItsServiceIsKilled) {
  const InstalledFolder& folder = Install(L"companion_orphan", {Part::kCompanionService, Part::kCompanionLibrary});
  StartService(folder);
  AwaitCompanion();

  TerminateProcess(service_.process.get(), 1);
  EXPECT_EQ(std::optional<DWORD>(service::kExitOk), WaitForExit(companion_.get(), testing::kChildTimeoutMs));
  EXPECT_TRUE(Eventually([&] { return !CompanionEventExists(service_.id); }));
}

// However the companion ends, the 64-bit service goes on serving 64-bit programs.
TEST_F(CompanionService, ServiceOutlivesItsCompanion) {
  struct Case {
    const char* how;
    bool killed;  // else stopped by its own quit event
    DWORD exitCode;
  };
  const Case cases[] = {{"stopped by its quit event", false, service::kExitOk}, {"killed", true, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    const InstalledFolder& folder = Install(L"companion_ends", {Part::kCompanionService, Part::kCompanionLibrary});
    StartService(folder);
    AwaitCompanion();

    if (c.killed) {
      TerminateProcess(companion_.get(), 1);
    } else {
      const UniqueEvent quit(OpenEventW(EVENT_MODIFY_STATE, FALSE, hook::CompanionQuitEventName(service_.id).c_str()));
      ASSERT_TRUE(quit);
      SetEvent(quit.get());
    }
    EXPECT_EQ(std::optional<DWORD>(c.exitCode), WaitForExit(companion_.get(), testing::kChildTimeoutMs));
    ExpectServiceServing();

    EXPECT_EQ(std::optional<DWORD>(service::kExitOk), RunChild(folder.service(), L"/stop"));
    EXPECT_EQ(std::optional<DWORD>(service::kExitOk), WaitForExit(service_.process.get(), 0));
    TearDown();
  }
}

TEST_F(CompanionService, ServiceServesAloneWhenTheCompanionCannotStart) {
  struct Case {
    const char* layout;
    std::vector<Part> parts;
  };
  const Case cases[] = {
      {"no x86 folder", {}},
      {"x86 service without its library", {Part::kCompanionService}},
      {"x86 library without its service", {Part::kCompanionLibrary}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.layout);
    const InstalledFolder& folder = Install(L"companion_missing", c.parts);
    StartService(folder);
    // A companion without its library ends at once; one that never started leaves no child.
    EXPECT_TRUE(Eventually([&] { return ChildrenOf(service_.id).empty(); }));
    EXPECT_FALSE(CompanionEventExists(service_.id));
    ExpectServiceServing();

    EXPECT_EQ(std::optional<DWORD>(service::kExitOk), RunChild(folder.service(), L"/stop"));
    EXPECT_EQ(std::optional<DWORD>(service::kExitOk), WaitForExit(service_.process.get(), 0));
    TearDown();
  }
}

// A 32-bit service the user started from another folder holds the 32-bit half's place: the
// companion gives way to it, and the service neither counts that stranger as its companion nor
// asks it to stop when it ends itself.
TEST_F(CompanionService, AnotherThirtyTwoBitServiceIsNeverTakenForTheCompanion) {
  const InstalledFolder strangerFolder(L"companion_stranger", InstalledFolder::StandInsAsService{});
  ASSERT_TRUE(strangerFolder.complete());
  const std::optional<HookLibrary> strangerLibrary = HookLibrary::Load(strangerFolder.library());
  ASSERT_TRUE(strangerLibrary);
  ChildProcess stranger = StartChild(strangerFolder.service(), L"");
  ASSERT_TRUE(stranger.process);
  ASSERT_TRUE(Eventually([&] { return strangerLibrary->GetProcessID() == stranger.id; })) << "the stranger's hook";

  const InstalledFolder& folder = Install(L"companion_gives_way", {Part::kCompanionService, Part::kCompanionLibrary});
  StartService(folder);
  ExpectServiceServing();

  // The service waits for its companion's end as it ends, so the companion has given way by then.
  EndServiceByWmQuit();
  EXPECT_FALSE(CompanionEventExists(service_.id));
  EXPECT_EQ(stranger.id, strangerLibrary->GetProcessID());
  EXPECT_EQ(std::nullopt, WaitForExit(stranger.process.get(), 0)) << "the stranger was asked to stop";

  const UniqueEvent quit(OpenEventW(EVENT_MODIFY_STATE, FALSE, hook::exports::kQuitEventName));
  ASSERT_TRUE(quit);
  SetEvent(quit.get());
  EXPECT_EQ(std::optional<DWORD>(service::kExitOk), WaitForExit(stranger.process.get(), testing::kChildTimeoutMs));
}

// The system puts each new hook at the head of the chain, and the service's own must come first for
// the programs of its bitness: it installs its hook only once its companion says that one is in.
TEST_F(CompanionService, InstallsItsHookOnlyOnceTheCompanionsIsIn) {
  const UniqueEvent letCompanionGo(CreateEventW(nullptr, TRUE, FALSE, L"vorlix_test_companion_go"));
  ASSERT_TRUE(letCompanionGo);
  const InstalledFolder& folder = Install(L"companion_order", {Part::kSlowCompanionService});
  ASSERT_TRUE(folder.complete());
  library_ = HookLibrary::Load(folder.library());
  const std::optional<HookLibrary> companionLibrary = HookLibrary::Load(folder.companionLaterLibrary());
  ASSERT_TRUE(library_ && companionLibrary);
  service_ = StartChild(folder.service(), L"");
  ASSERT_TRUE(service_.process);
  AwaitCompanionStarted();

  // The companion is held before it has a hook, and the service waits for it.
  EXPECT_EQ(0u, library_->GetProcessID()) << "the service installed its hook before its companion's";
  SetEvent(letCompanionGo.get());
  ASSERT_TRUE(Eventually([&] { return library_->GetProcessID() == service_.id; })) << "the service's hook";
  EXPECT_NE(0u, companionLibrary->GetProcessID()) << "the companion's hook was not in first";
  // Said by the companion, not guessed by the service after its wait ran out.
  const UniqueEvent hooked(OpenEventW(SYNCHRONIZE, FALSE, hook::CompanionHookedEventName(service_.id).c_str()));
  EXPECT_TRUE(hooked && WaitForSingleObject(hooked.get(), 0) == WAIT_OBJECT_0) << "the companion did not say";

  EXPECT_EQ(std::optional<DWORD>(service::kExitOk), RunChild(folder.service(), L"/stop"));
  EXPECT_EQ(std::optional<DWORD>(service::kExitOk), WaitForExit(service_.process.get(), 0));
  EXPECT_EQ(std::optional<DWORD>(service::kExitOk), WaitForExit(companion_.get(), testing::kChildTimeoutMs));
}

// While it waits for its companion the service has no hook yet, and it stops as it would with one:
// by the end of the session (WM_QUIT) or the documented quit event.
TEST_F(CompanionService, StopsWhileTheCompanionComesUp) {
  const struct {
    const char* how;
    bool byWmQuit;  // else the documented quit event
  } cases[] = {{"WM_QUIT", true}, {"the documented quit event", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    const UniqueEvent letCompanionGo(CreateEventW(nullptr, TRUE, FALSE, L"vorlix_test_companion_go"));
    ASSERT_TRUE(letCompanionGo);
    const InstalledFolder& folder = Install(L"companion_slow", {Part::kSlowCompanionService});
    ASSERT_TRUE(folder.complete());
    library_ = HookLibrary::Load(folder.library());
    ASSERT_TRUE(library_);
    service_ = StartChild(folder.service(), L"");
    ASSERT_TRUE(service_.process);
    AwaitCompanionStarted();
    ASSERT_EQ(0u, library_->GetProcessID()) << "the service installed its hook before its companion's";

    if (c.byWmQuit) {
      ASSERT_TRUE(PostThreadMessageW(service_.threadId, WM_QUIT, 0, 0)) << "the service's thread has no message queue";
    } else {
      const UniqueEvent quit(OpenEventW(EVENT_MODIFY_STATE, FALSE, kDocumentedQuitEventName));
      ASSERT_TRUE(quit);
      SetEvent(quit.get());
    }
    // Let go at once: a companion that does not come up would keep the stopping service in its
    // bounded wait for the companion's end. Whichever the service sees first, it stops.
    SetEvent(letCompanionGo.get());
    EXPECT_EQ(std::optional<DWORD>(service::kExitOk), WaitForExit(service_.process.get(), testing::kChildTimeoutMs));
    EXPECT_FALSE(QuitEventExists());
    EXPECT_NE(std::nullopt, WaitForExit(companion_.get(), testing::kChildTimeoutMs)) << "the companion runs on";
    TearDown();
  }
}

// The companion's own command line: a parent it cannot open is refused before any hook exists.
TEST_F(CompanionService, CompanionCommandLines) {
  const InstalledFolder& folder = Install(L"companion_lines", {Part::kCompanionService, Part::kCompanionLibrary});
  ASSERT_TRUE(folder.complete());
  const struct {
    const wchar_t* arguments;
    DWORD exitCode;
  } cases[] = {
      {L"/companion", service::kExitBadCommandLine},
      {L"/companion 0", service::kExitBadCommandLine},
      {L"/companion 12x", service::kExitBadCommandLine},
      {L"/companion 4294967296", service::kExitBadCommandLine},
      {L"/companion12", service::kExitBadCommandLine},
      {L"/COMPANION 4294967292", service::kExitNoParent},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(std::wstring(c.arguments)));
    EXPECT_EQ(std::optional<DWORD>(c.exitCode), RunChild(folder.companionService(), c.arguments));
  }
  EXPECT_FALSE(CompanionEventExists(4294967292u));
  EXPECT_FALSE(QuitEventExists());
}

}  // namespace
}  // namespace vorlix
