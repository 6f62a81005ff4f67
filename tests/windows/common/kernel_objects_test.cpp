// The kernel objects' owners: each says itself whether a named object existed or is missing,
// whether it is signalled, and a mutex whose owner ended without releasing it counts as owned.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <thread>

#include "kernel_objects.h"
#include "library_search.h"
#include "process_start.h"

namespace {

using vorlix::win::EventReset;
using vorlix::win::UniqueEvent;
using vorlix::win::UniqueMapping;
using vorlix::win::UniqueMutex;
using vorlix::win::UniqueProcess;

// A name no other test program and no earlier test of this one uses.
std::wstring UniqueName(const wchar_t* what) {
  return std::wstring(L"Vorlix.test.") + what + L"." + std::to_wstring(::GetCurrentProcessId());
}

TEST(KernelObjects, CreationSaysWhetherTheNamedEventExistedAndOpeningWhetherItIsMissing) {
  const std::wstring name = UniqueName(L"event");
  bool missing = false;
  EXPECT_FALSE(UniqueEvent::Open(name.c_str(), SYNCHRONIZE, &missing));
  EXPECT_TRUE(missing);

  bool existed = true;
  const UniqueEvent first = UniqueEvent::Create(name.c_str(), EventReset::kManual, &existed);
  ASSERT_TRUE(first);
  EXPECT_FALSE(existed);
  UniqueEvent second = UniqueEvent::Create(name.c_str(), EventReset::kManual, &existed);
  ASSERT_TRUE(second);
  EXPECT_TRUE(existed);
  // The owner that takes the next creation closes what it held only after the creation has said.
  second = UniqueEvent::Create(name.c_str(), EventReset::kManual, &existed);
  EXPECT_TRUE(existed);

  const UniqueEvent opened = UniqueEvent::Open(name.c_str(), SYNCHRONIZE, &missing);
  EXPECT_TRUE(opened);
  EXPECT_FALSE(missing);
}

TEST(KernelObjects, ANameTakenByAnotherKindOfObjectIsNeitherCreatedNorMissing) {
  const std::wstring name = UniqueName(L"taken");
  const UniqueMutex squatter = UniqueMutex::Create(name.c_str());
  ASSERT_TRUE(squatter);
  bool existed = true, missing = true;
  EXPECT_FALSE(UniqueEvent::Create(name.c_str(), EventReset::kManual, &existed));
  EXPECT_FALSE(existed);
  EXPECT_FALSE(UniqueEvent::Open(name.c_str(), SYNCHRONIZE, &missing));
  EXPECT_FALSE(missing) << "a name that something else holds is not free";
}

TEST(KernelObjects, AManualEventStaysSignalledUntilResetAnAutomaticOneForOneWait) {
  const UniqueEvent manual = UniqueEvent::Create(nullptr, EventReset::kManual);
  const UniqueEvent automatic = UniqueEvent::Create(nullptr, EventReset::kAutomatic);
  ASSERT_TRUE(manual && automatic);
  EXPECT_FALSE(manual.IsSignalled());
  ASSERT_TRUE(manual.Set() && automatic.Set());
  EXPECT_TRUE(manual.IsSignalled());
  EXPECT_TRUE(manual.Wait(0)) << "a wait does not clear a manual event";
  EXPECT_TRUE(automatic.Wait(0));
  EXPECT_FALSE(automatic.IsSignalled()) << "the first wait took it";
  ASSERT_TRUE(manual.Reset());
  EXPECT_FALSE(manual.IsSignalled());
  EXPECT_FALSE(UniqueEvent().IsSignalled()) << "no event is never signalled";
}

TEST(KernelObjects, AMutexWhoseOwnerEndedWithoutReleasingItIsTakenOver) {
  const std::wstring name = UniqueName(L"mutex");
  const UniqueMutex mutex = UniqueMutex::Create(name.c_str());
  ASSERT_TRUE(mutex);
  bool ownedThere = false;
  std::thread owner([&] {
    const UniqueMutex same = UniqueMutex::Open(name.c_str(), SYNCHRONIZE | MUTEX_MODIFY_STATE);
    ownedThere = same.Wait(0);
    // Ends owning it.
  });
  owner.join();
  ASSERT_TRUE(ownedThere);
  EXPECT_TRUE(mutex.Wait(0));
  EXPECT_TRUE(mutex.Release());
}

TEST(KernelObjects, ASharedMappingIsCreatedOnceAndThenOpened) {
  const std::wstring name = UniqueName(L"mapping");
  bool existed = true;
  const UniqueMapping first = UniqueMapping::CreateShared(name.c_str(), sizeof(DWORD), &existed);
  ASSERT_TRUE(first);
  EXPECT_FALSE(existed);
  const UniqueMapping second = UniqueMapping::CreateShared(name.c_str(), sizeof(DWORD), &existed);
  ASSERT_TRUE(second);
  EXPECT_TRUE(existed);
}

TEST(KernelObjects, AStartedProcessRunsUntilItEndsAndThenHasItsExitCode) {
  const std::wstring cmd = vorlix::win::SystemLibraryPath(L"cmd.exe");
  vorlix::win::StartedProcess started = vorlix::win::StartProcess(cmd, L"cmd.exe /c exit 7");
  ASSERT_TRUE(started.process) << "error " << started.error;
  EXPECT_NE(started.id, 0u);
  ASSERT_TRUE(started.process.Wait(30000));
  EXPECT_FALSE(started.process.Runs());
  DWORD code = 0;
  ASSERT_TRUE(started.process.ExitCode(code));
  EXPECT_EQ(code, 7u);
}

TEST(KernelObjects, AProgramThatIsNotThereIsNotStartedAndSaysWhy) {
  const vorlix::win::StartedProcess started =
      vorlix::win::StartProcess(L"C:\\no such folder\\no such program.exe", L"\"no such program.exe\"");
  EXPECT_FALSE(started.process);
  EXPECT_FALSE(started.process.Runs());
  EXPECT_TRUE(started.error == ERROR_FILE_NOT_FOUND || started.error == ERROR_PATH_NOT_FOUND) << started.error;
}

}  // namespace
