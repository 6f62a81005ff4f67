// A 64-bit wheel service and its companion: started with it from x86\, ended with it, by its own
// quit event, and a companion that fails to start or dies leaves the service serving. 32-bit code
// cannot run here, so x86\ holds the 64-bit stand-in: the same sources in the companion's role,
// with the 32-bit half's quit event name and a library file, so a shared section, of its own.
#include <windows.h>
#include <tlhelp32.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "../hook/child_process.h"
#include "exit_codes.h"
#include "hook_library.h"
#include "unique_handle.h"

namespace vorlix {
namespace {

using hook::HookLibrary;
using testing::ChildProcess;
using testing::RunChild;
using testing::StartChild;
using testing::WaitForExit;
using win::UniqueEvent;
using win::UniqueHandle;
using win::UniqueProcess;

constexpr const wchar_t* kService = L"vorlix_run.exe";
constexpr const wchar_t* kLibrary = L"vorlix_hook.dll";
constexpr DWORD kPollIntervalMs = 50;

bool EventExists(const wchar_t* name) {
  return static_cast<bool>(UniqueEvent(OpenEventW(SYNCHRONIZE, FALSE, name)));
}

// Polls `condition` until it holds or the child time-out has passed.
template <typename Condition>
bool Eventually(Condition condition) {
  const ULONGLONG deadline = GetTickCount64() + testing::kChildTimeoutMs;
  while (!condition()) {
    if (GetTickCount64() >= deadline) return false;
    Sleep(kPollIntervalMs);
  }
  return true;
}

// The ids of the running processes that `parentId` started.
std::vector<DWORD> ChildrenOf(DWORD parentId) {
  std::vector<DWORD> children;
  UniqueHandle<HANDLE, win::KernelHandleTraits> snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
  if (!snapshot || snapshot.get() == INVALID_HANDLE_VALUE) return children;
  PROCESSENTRY32W entry{};
  entry.dwSize = sizeof entry;
  for (BOOL more = Process32FirstW(snapshot.get(), &entry); more; more = Process32NextW(snapshot.get(), &entry)) {
    if (entry.th32ParentProcessID == parentId) children.push_back(entry.th32ProcessID);
  }
  return children;
}

enum class Part { kCompanionService, kCompanionLibrary };

// An installed folder built for one test: the service and its library, and in x86\ the parts of
// the companion the case asks for. Removed again at the end.
class InstalledFolder {
 public:
  InstalledFolder(const wchar_t* name, std::vector<Part> companionParts)
      : folder_(hook::PathBesideProgram(name)), companion_(folder_ + L"\\x86") {
    CreateDirectoryW(folder_.c_str(), nullptr);
    Copy(hook::PathBesideProgram(kService), folder_ + L"\\" + kService);
    Copy(hook::PathBesideProgram(kLibrary), folder_ + L"\\" + kLibrary);
    if (companionParts.empty()) return;
    CreateDirectoryW(companion_.c_str(), nullptr);
    const std::wstring standIn = hook::PathBesideProgram(L"stand_in\\");
    for (Part part : companionParts) {
      const wchar_t* file = part == Part::kCompanionService ? kService : kLibrary;
      Copy(standIn + file, companion_ + L"\\" + file);
    }
  }
  ~InstalledFolder() {
    for (const std::wstring& file : copies_) DeleteFileW(file.c_str());
    RemoveDirectoryW(companion_.c_str());
    RemoveDirectoryW(folder_.c_str());
  }
  bool complete() const { return complete_; }
  std::wstring service() const { return folder_ + L"\\" + kService; }
  std::wstring library() const { return folder_ + L"\\" + kLibrary; }
  std::wstring companionService() const { return companion_ + L"\\" + kService; }

 private:
  void Copy(const std::wstring& from, const std::wstring& to) {
    complete_ = CopyFileW(from.c_str(), to.c_str(), FALSE) && complete_;
    copies_.push_back(to);
  }

  std::wstring folder_;
  std::wstring companion_;
  std::vector<std::wstring> copies_;
  bool complete_ = true;
};

class CompanionService : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(EventExists(hook::exports::kQuitEventName64)) << "a service left over from an earlier test";
    ASSERT_FALSE(EventExists(hook::exports::kQuitEventName32)) << "a companion left over from an earlier test";
  }
  void TearDown() override {
    for (const UniqueProcess* process : {&companion_, &service_.process}) {
      if (*process && WaitForSingleObject(process->get(), 0) == WAIT_TIMEOUT) TerminateProcess(process->get(), 1);
    }
    library_.reset();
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
    ASSERT_TRUE(Eventually([] { return EventExists(hook::exports::kQuitEventName32); })) << "the companion's event";
    const std::vector<DWORD> children = ChildrenOf(service_.id);
    ASSERT_EQ(1u, children.size()) << "one companion, started by the service";
    companion_.reset(OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, children[0]));
    ASSERT_TRUE(companion_);
  }

  // The service still runs with its hook installed and its quit event in place.
  void ExpectServiceServing() const {
    EXPECT_EQ(std::nullopt, WaitForExit(service_.process.get(), 0)) << "the service ended";
    EXPECT_EQ(service_.id, library_->GetProcessID()) << "the service's hook is gone";
    EXPECT_TRUE(EventExists(hook::exports::kQuitEventName64));
  }

  std::optional<HookLibrary> library_;
  ChildProcess service_;
  UniqueProcess companion_;
};

TEST_F(CompanionService, StartsWithTheServiceAndStopEndsBoth) {
  InstalledFolder folder(L"companion_stop", {Part::kCompanionService, Part::kCompanionLibrary});
  StartService(folder);
  AwaitCompanion();

  EXPECT_EQ(std::optional<DWORD>(service::kExitOk), RunChild(folder.service(), L"/stop"));
  EXPECT_EQ(std::optional<DWORD>(service::kExitOk), WaitForExit(service_.process.get(), 0));
  EXPECT_EQ(std::optional<DWORD>(service::kExitOk), WaitForExit(companion_.get(), 0))
      << "the companion had ended, cleanly, before /stop returned";
  EXPECT_FALSE(EventExists(hook::exports::kQuitEventName64));
  EXPECT_FALSE(EventExists(hook::exports::kQuitEventName32));
}

TEST_F(CompanionService, EndsWhenItsServiceIsKilled) {
  InstalledFolder folder(L"companion_orphan", {Part::kCompanionService, Part::kCompanionLibrary});
  StartService(folder);
  AwaitCompanion();

  TerminateProcess(service_.process.get(), 1);
  EXPECT_EQ(std::optional<DWORD>(service::kExitOk), WaitForExit(companion_.get(), testing::kChildTimeoutMs));
  EXPECT_TRUE(Eventually([] { return !EventExists(hook::exports::kQuitEventName32); }));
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
    InstalledFolder folder(L"companion_ends", {Part::kCompanionService, Part::kCompanionLibrary});
    StartService(folder);
    AwaitCompanion();

    if (c.killed) {
      TerminateProcess(companion_.get(), 1);
    } else {
      const UniqueEvent quit(OpenEventW(EVENT_MODIFY_STATE, FALSE, hook::exports::kQuitEventName32));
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
    InstalledFolder folder(L"companion_missing", c.parts);
    StartService(folder);
    // A companion without its library ends at once; one that never started leaves no child.
    EXPECT_TRUE(Eventually([&] { return ChildrenOf(service_.id).empty(); }));
    EXPECT_FALSE(EventExists(hook::exports::kQuitEventName32));
    ExpectServiceServing();

    EXPECT_EQ(std::optional<DWORD>(service::kExitOk), RunChild(folder.service(), L"/stop"));
    EXPECT_EQ(std::optional<DWORD>(service::kExitOk), WaitForExit(service_.process.get(), 0));
    TearDown();
  }
}

// The companion's own command line: a parent it cannot open is refused before any hook exists.
TEST_F(CompanionService, CompanionCommandLines) {
  InstalledFolder folder(L"companion_lines", {Part::kCompanionService, Part::kCompanionLibrary});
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
  EXPECT_FALSE(EventExists(hook::exports::kQuitEventName32));
}

}  // namespace
}  // namespace vorlix
