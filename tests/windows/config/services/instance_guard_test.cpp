// The single-instance guard, within one process and between this test and guard_probe.exe.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <memory>
#include <thread>

#include "guard_test_access.h"
#include "instance_guard.h"
#include "mfc_generic_exception.h"
#include "resource.h"
#include "string_resource.h"
#include "sync_objects.h"
#include "test_support.h"

namespace {

using cfgsvc_test::ChildProcess;
using cfgsvc_test::RecordingWindow;

// Must equal kExitPrevious in guard_probe.cpp.
constexpr int kProbeSawPrevious = 10;
constexpr DWORD kProbeTimeoutMs = 15000;

// Every test gets names of its own, so no test meets another's mutex or mapping.
std::wstring FreshId() {
  // The process id separates test runs going on at once, the counter the tests within one run: the
  // second id in process 4120 is {cfgsvc-guard-4120-2}.
  static int counter = 0;
  return L"{cfgsvc-guard-" + std::to_wstring(::GetCurrentProcessId()) + L"-" + std::to_wstring(++counter) + L"}";
}

// The program path is quoted because its folder may contain spaces; the ids from FreshId have none
// and need no quotes.
std::wstring GuardProbe(const std::wstring& id, const wchar_t* mode) {
  return L"\"" + cfgsvc_test::ProgramFolder() + L"guard_probe.exe\" " + id + L" " + mode;
}

DWORD PageProtection(void* address) {
  // Zeroed first, so a failed query yields 0, which equals neither of the protections the tests
  // expect.
  MEMORY_BASIC_INFORMATION info{};
  ::VirtualQuery(address, &info, sizeof(info));
  return info.Protect;
}

// The cell keeps 32 bits of the handle. Going through LONG extends the sign, as 64-bit Windows
// does for window handles: 0x80001234 becomes 0xFFFFFFFF80001234.
HWND FromCell(DWORD cell) { return reinterpret_cast<HWND>(static_cast<LONG_PTR>(static_cast<LONG>(cell))); }

TEST(InstanceGuard, FirstInstanceWritesItsWindowAndActivatesNothing) {
  RecordingWindow window(0, HWND_MESSAGE);
  CInstanceGuard guard(FreshId().c_str(), window.Handle());
  EXPECT_TRUE(InstanceGuardTestAccess::First(guard));
  EXPECT_EQ(FromCell(InstanceGuardTestAccess::Cell(guard)), window.Handle());
  // The first instance needs write access, since it stores its window in the view and clears it at
  // release.
  EXPECT_EQ(PageProtection(InstanceGuardTestAccess::View(guard)), static_cast<DWORD>(PAGE_READWRITE));
  EXPECT_FALSE(guard.ActivatePrevious());
}

struct ActivationCase {
  const char* name;
  bool minimised;
  bool withPopup;
};

std::ostream& operator<<(std::ostream& out, const ActivationCase& c) { return out << c.name; }

class SecondInstanceTest : public testing::TestWithParam<ActivationCase> {};

TEST_P(SecondInstanceTest, BringsTheFirstInstanceForwardFromAnotherProcess) {
  const ActivationCase& c = GetParam();
  const std::wstring id = FreshId();
  RecordingWindow sheet;
  std::unique_ptr<RecordingWindow> popup;
  if (c.withPopup) {
    // The popup is owned by the sheet and made foreground once, which makes it the sheet's last
    // active popup. Activation is then expected to land on it rather than on the sheet.
    popup = std::make_unique<RecordingWindow>(WS_POPUP | WS_CAPTION | WS_VISIBLE, sheet.Handle());
    ::SetForegroundWindow(popup->Handle());
  }
  // Takes the foreground away from the sheet, so that the probe has something to bring forward.
  RecordingWindow other;
  ::SetForegroundWindow(other.Handle());
  if (c.minimised) ::ShowWindow(sheet.Handle(), SW_MINIMIZE);
  cfgsvc_test::PumpFor(100);
  // If the sheet were still in front, the checks at the end could pass without the probe having
  // done anything.
  ASSERT_NE(::GetForegroundWindow(), sheet.Handle());
  CInstanceGuard guard(id.c_str(), sheet.Handle());

  ChildProcess second(GuardProbe(id, L"second"));
  // The first instance's thread must keep handling messages: restoring and activating its
  // window from the other process goes through them.
  EXPECT_EQ(second.WaitPumping(kProbeTimeoutMs), static_cast<DWORD>(kProbeSawPrevious));
  // The probe has already ended, but its line is still waiting in the pipe.
  EXPECT_EQ(second.ReadLine(), "previous=1 visible=0");
  // Gives this thread time to handle activation messages that are still under way.
  cfgsvc_test::PumpFor(200);

  EXPECT_FALSE(::IsIconic(sheet.Handle()));
  EXPECT_EQ(::GetForegroundWindow(), c.withPopup ? popup->Handle() : sheet.Handle());
}

INSTANTIATE_TEST_SUITE_P(Cases, SecondInstanceTest,
                         testing::Values(ActivationCase{"Minimised", true, false},
                                         ActivationCase{"WithOpenDialog", false, true}),
                         [](const testing::TestParamInfo<ActivationCase>& info) { return info.param.name; });

TEST(InstanceGuard, LaterInstanceOnlyReadsTheCellWhichTheFirstClearsAtRelease) {
  const std::wstring id = FreshId();
  const vorlix::win::UniqueEvent release(::CreateEventW(nullptr, TRUE, FALSE, (L"cfgsvc_release_" + id).c_str()));
  ChildProcess first(GuardProbe(id, L"first"));
  const std::string announced = first.ReadLine();
  ASSERT_EQ(announced.rfind("window=", 0), 0u) << announced;
  const DWORD firstWindow = std::stoul(announced.substr(7));
  ASSERT_NE(firstWindow, 0u);

  RecordingWindow mine(0, HWND_MESSAGE);
  CInstanceGuard later(id.c_str(), mine.Handle());
  EXPECT_FALSE(InstanceGuardTestAccess::First(later));
  EXPECT_EQ(PageProtection(InstanceGuardTestAccess::View(later)), static_cast<DWORD>(PAGE_READONLY));
  EXPECT_EQ(InstanceGuardTestAccess::Cell(later), firstWindow);

  ::SetEvent(release.get());
  EXPECT_EQ(first.ReadLine(), "released");
  EXPECT_EQ(first.WaitPumping(kProbeTimeoutMs), 0u);
  // Our view keeps the mapping alive; the first instance zeroed it on the way out.
  EXPECT_EQ(InstanceGuardTestAccess::Cell(later), 0u);
}

TEST(InstanceGuard, StartWhileTheFirstIsClosingActivatesNothing) {
  const std::wstring id = FreshId();
  RecordingWindow closingSheet;
  RecordingWindow other;
  // Held by pointer so that it can end before second does; as plain locals they would be destroyed
  // in the opposite order.
  auto first = std::make_unique<CInstanceGuard>(id.c_str(), closingSheet.Handle());
  CInstanceGuard second(id.c_str(), other.Handle());
  ::ShowWindow(closingSheet.Handle(), SW_MINIMIZE);
  ::SetForegroundWindow(other.Handle());
  first.reset();
  // The cleared cell is the state under test: second joined while first was alive, but no window
  // is left to activate.
  ASSERT_EQ(InstanceGuardTestAccess::Cell(second), 0u);

  // Still TRUE, because there was an earlier instance when second was set up. The result does not
  // promise that a window was brought forward.
  EXPECT_TRUE(second.ActivatePrevious());
  cfgsvc_test::PumpFor(100);
  EXPECT_TRUE(::IsIconic(closingSheet.Handle()));
  EXPECT_EQ(::GetForegroundWindow(), other.Handle());
}

TEST(InstanceGuard, NextStartAfterEveryInstanceEndedIsFirstAgain) {
  const std::wstring id = FreshId();
  RecordingWindow window(0, HWND_MESSAGE);
  { CInstanceGuard gone(id.c_str(), window.Handle()); }
  CInstanceGuard again(id.c_str(), window.Handle());
  EXPECT_TRUE(InstanceGuardTestAccess::First(again));
  EXPECT_FALSE(again.ActivatePrevious());
}

TEST(InstanceGuard, InstanceThatDiedHoldingTheMutexDoesNotBlockTheNextStart) {
  const std::wstring id = FreshId();
  std::thread([&] {
    // Taken and never released: the thread's end abandons it, as a crashed instance would.
    const HANDLE mutex = ::CreateMutexW(nullptr, TRUE, (L"si_mtx_" + id).c_str());
    (void)mutex;
  }).join();
  RecordingWindow window(0, HWND_MESSAGE);

  // Waiting on an abandoned mutex returns WAIT_ABANDONED and still grants ownership, so the guard
  // has to accept that result as well as WAIT_OBJECT_0.
  CInstanceGuard guard(id.c_str(), window.Handle());

  EXPECT_TRUE(InstanceGuardTestAccess::First(guard));
  EXPECT_FALSE(guard.ActivatePrevious());
}

// The composed message of a failed set-up, and whether the guard's mutex was left free.
struct Failure {
  std::wstring message;
  bool mutexFree = false;
};

// Occupies one of the guard's names with an event, so the kernel refuses that object.
Failure GuardFailureWithNameTaken(const std::wstring& id, const wchar_t* prefix) {
  const std::wstring mutexName = L"si_mtx_" + id;
  vorlix::win::UniqueEvent squatter(::CreateEventW(nullptr, TRUE, FALSE, (prefix + id).c_str()));
  // A handle of our own, without ownership, keeps the mutex in existence after the failed guard is
  // gone, so its state can be examined. When the prefix is si_mtx_, the squatter holds this very
  // name, the call fails and mutexFree stays false.
  vorlix::win::UniqueMutex watcher(::CreateMutexW(nullptr, FALSE, mutexName.c_str()));
  Failure failure;
  RecordingWindow window(0, HWND_MESSAGE);
  try {
    CInstanceGuard guard(id.c_str(), window.Handle());
    ADD_FAILURE() << "the guard was set up although a name was taken";
  } catch (const MfcGenericException& e) {
    wchar_t text[600];
    e.GetErrorMessage(text, 600);
    failure.message = text;
  }
  if (watcher) {
    // Another thread, since the owning thread could always take the mutex again.
    std::thread([&] {
      // A timeout of 0 only tests the mutex: WAIT_TIMEOUT would mean that the failed set-up still
      // owns it.
      const DWORD result = ::WaitForSingleObject(watcher.get(), 0);
      failure.mutexFree = result == WAIT_OBJECT_0 || result == WAIT_ABANDONED;
      // Gives back what the check itself took, but only if it was obtained.
      if (failure.mutexFree) ::ReleaseMutex(watcher.get());
    }).join();
  }
  return failure;
}

class GuardFailureTest : public testing::Test {
 protected:
  void SetUp() override {
    if (!cfgsvc_test::HasStringTable()) GTEST_SKIP() << "the string table is not linked in";
  }
};

TEST_F(GuardFailureTest, MappingThatCannotBeCreatedComposesMessage136AndFreesTheMutex) {
  // Only the mapping's name is taken, so the guard gets as far as holding its mutex before it
  // fails.
  const Failure failure = GuardFailureWithNameTaken(FreshId(), L"si_mem_");
  EXPECT_EQ(failure.message, L"Single instance error: Could not create file mapping");
  EXPECT_TRUE(failure.mutexFree);
}

TEST_F(GuardFailureTest, MutexThatCannotBeCreatedComposesTheResourceErrorCutTo255Characters) {
  // A long id makes the resource error's own text longer than the composed message keeps.
  const std::wstring id = FreshId() + std::wstring(200, L'x');
  std::wstring ownText;
  {
    // Provokes the same mutex error directly to learn its full text. The block frees the name
    // again before the helper below occupies it.
    vorlix::win::UniqueEvent squatter(::CreateEventW(nullptr, TRUE, FALSE, (L"si_mtx_" + id).c_str()));
    try {
      CMutex mutex(FALSE, (L"si_mtx_" + id).c_str());
      FAIL() << "the mutex name is taken by an event";
    } catch (const CResourceException& e) {
      wchar_t text[600];
      ASSERT_TRUE(e.GetErrorMessage(text, 600));
      ownText = text;
    }
  }
  // Without a text longer than 255 characters the comparison below would not exercise the cut.
  ASSERT_GT(ownText.size(), 255u);

  const Failure failure = GuardFailureWithNameTaken(id, L"si_mtx_");
  // The limit applies to the inner text alone; the prefix comes on top of the 255 characters.
  EXPECT_EQ(failure.message, L"Single instance error: " + ownText.substr(0, 255));
}

// Holds the guard's mutex on a thread of its own, as a hung instance or another program would,
// until let go; whatever the test does meanwhile, it is let go and the thread joined at the end.
class MutexHeldElsewhere {
 public:
  explicit MutexHeldElsewhere(const std::wstring& id)
      : m_held(::CreateEventW(nullptr, TRUE, FALSE, nullptr)), m_letGo(::CreateEventW(nullptr, TRUE, FALSE, nullptr)) {
    m_thread = std::thread([this, name = L"si_mtx_" + id] {
      // Taken by a wait: creating an existing mutex as owned does not own it.
      const vorlix::win::UniqueMutex mutex = vorlix::win::UniqueMutex::Create(name.c_str());
      m_holds = mutex && mutex.Wait(INFINITE);
      ::SetEvent(m_held.get());
      ::WaitForSingleObject(m_letGo.get(), INFINITE);
      if (m_holds) mutex.Release();
    });
    ::WaitForSingleObject(m_held.get(), INFINITE);
  }
  MutexHeldElsewhere(const MutexHeldElsewhere&) = delete;
  MutexHeldElsewhere& operator=(const MutexHeldElsewhere&) = delete;
  ~MutexHeldElsewhere() {
    LetGo();
    m_thread.join();
  }

  bool Holds() const { return m_holds; }
  void LetGo() { ::SetEvent(m_letGo.get()); }

 private:
  vorlix::win::UniqueEvent m_held;
  vorlix::win::UniqueEvent m_letGo;
  bool m_holds = false;
  std::thread m_thread;
};

// What a guard step did while the mutex was held elsewhere.
struct BoundedStep {
  bool ended = false;
  std::wstring error;  // the text of the MfcGenericException it raised, if any
};

// Runs `step` on a thread of its own. A step that outlives the test's bound (the guard waiting
// without one) is released by letting the holder go, so that the thread can still be joined.
BoundedStep RunWhileHeld(MutexHeldElsewhere& holder, const std::function<void()>& step) {
  constexpr DWORD kTestBoundMs = 4 * CInstanceGuard::kLockWaitMs;
  BoundedStep outcome;
  vorlix::win::UniqueEvent done(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
  std::thread worker([&] {
    try {
      step();
    } catch (const MfcGenericException& e) {
      wchar_t text[600];
      e.GetErrorMessage(text, 600);
      outcome.error = text;
    }
    ::SetEvent(done.get());
  });
  outcome.ended = ::WaitForSingleObject(done.get(), kTestBoundMs) == WAIT_OBJECT_0;
  holder.LetGo();
  worker.join();
  return outcome;
}

std::wstring LockHeldMessage() {
  return LoadResourceString(IDS_SINGLE_INSTANCE_ERROR) +
         FormatResourceString(IDS_ERR_GUARD_LOCK_HELD, {std::to_wstring(CInstanceGuard::kLockWaitMs / 1000)});
}

// Each step of the guard with its mutex held by someone else: a start and an activation end with
// the message, a release still ends and clears the cell.
enum class GuardStep { kClaim, kActivate, kRelease };

struct HeldCase {
  const char* name;
  GuardStep step;
};

std::ostream& operator<<(std::ostream& out, const HeldCase& c) { return out << c.name; }

class MutexHeldElsewhereTest : public GuardFailureTest, public testing::WithParamInterface<HeldCase> {};

TEST_P(MutexHeldElsewhereTest, StepEndsWithinTheBoundInsteadOfWaitingForEver) {
  const GuardStep step = GetParam().step;
  const std::wstring id = FreshId();
  RecordingWindow firstWindow(0, HWND_MESSAGE);
  RecordingWindow laterWindow(0, HWND_MESSAGE);
  std::unique_ptr<CInstanceGuard> first;
  std::unique_ptr<CInstanceGuard> later;
  if (step != GuardStep::kClaim) {
    first = std::make_unique<CInstanceGuard>(id.c_str(), firstWindow.Handle());
    later = std::make_unique<CInstanceGuard>(id.c_str(), laterWindow.Handle());
    ASSERT_NE(InstanceGuardTestAccess::Cell(*later), 0u);
  }
  MutexHeldElsewhere holder(id);
  ASSERT_TRUE(holder.Holds());

  const BoundedStep outcome = RunWhileHeld(holder, [&] {
    switch (step) {
      case GuardStep::kClaim: {
        const CInstanceGuard claimed(id.c_str(), firstWindow.Handle());
        return;
      }
      case GuardStep::kActivate:
        later->ActivatePrevious();
        return;
      case GuardStep::kRelease:
        first.reset();
        return;
    }
  });

  EXPECT_TRUE(outcome.ended) << "the step was still waiting for the mutex";
  if (step == GuardStep::kRelease) {
    EXPECT_EQ(outcome.error, L"");
    EXPECT_EQ(InstanceGuardTestAccess::Cell(*later), 0u);
  } else {
    EXPECT_EQ(outcome.error, LockHeldMessage());
  }
}

INSTANTIATE_TEST_SUITE_P(Steps, MutexHeldElsewhereTest,
                         testing::Values(HeldCase{"Start", GuardStep::kClaim},
                                         HeldCase{"Activation", GuardStep::kActivate},
                                         HeldCase{"Release", GuardStep::kRelease}),
                         [](const testing::TestParamInfo<HeldCase>& info) { return info.param.name; });

}  // namespace
