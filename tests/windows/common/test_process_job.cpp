// Every Windows-tier test program runs in a job of its own, and so does every process it starts and
// every process those start in turn (a service's companion, the service the configuration program
// starts): the job ends them all when the program ends, however it ends. After each test suite
// (a suite may keep a program running for all its tests), whatever it left running is ended and
// named as a failure: a test ends what it starts, and the next suite starts without it.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "test_process_job.h"
#include "kernel_objects.h"
#include "unique_handle.h"

namespace {

using vorlix::win::UniqueKernelHandle;
using vorlix::win::UniqueProcess;

// Ending a process is asked of the system; its end is not immediate.
constexpr DWORD kEndWaitMs = 10000;

// The program's job. Its handle is never closed here: the system closes it as the program ends,
// after the exit code is set, and that ends every process still in the job. Closed any earlier (by
// a static owner's destructor, say), it would end this program too, with another exit code.
HANDLE ProgramJob() {
  static const HANDLE job = [] {
    // Wine starts the desktop's own program (explorer.exe /desktop) for the first program that
    // asks for the desktop while none runs, as a child of that program. Asked before the job
    // exists, the desktop is the session's, not one of this program's processes to end.
    ::GetDesktopWindow();
    UniqueKernelHandle created(::CreateJobObjectW(nullptr, nullptr));
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    if (!created ||
        !::SetInformationJobObject(created.get(), JobObjectExtendedLimitInformation, &limits, sizeof limits) ||
        !::AssignProcessToJobObject(created.get(), ::GetCurrentProcess())) {
      std::fprintf(stderr, "test job: this program's processes are not put in a job (error %lu)\n", ::GetLastError());
      return static_cast<HANDLE>(nullptr);
    }
    return created.release();
  }();
  return job;
}

std::vector<DWORD> JobProcessIds(HANDLE job) {
  std::vector<ULONG_PTR> buffer(64);
  for (;;) {
    const DWORD size = static_cast<DWORD>(buffer.size() * sizeof(ULONG_PTR));
    auto* list = reinterpret_cast<JOBOBJECT_BASIC_PROCESS_ID_LIST*>(buffer.data());
    if (::QueryInformationJobObject(job, JobObjectBasicProcessIdList, list, size, nullptr)) {
      return std::vector<DWORD>(list->ProcessIdList, list->ProcessIdList + list->NumberOfProcessIdsInList);
    }
    if (::GetLastError() != ERROR_MORE_DATA || buffer.size() > 65536) return {};
    buffer.resize(buffer.size() * 4);
  }
}

std::string ImageName(HANDLE process) {
  wchar_t path[MAX_PATH] = L"";
  DWORD length = MAX_PATH;
  if (!::QueryFullProcessImageNameW(process, 0, path, &length)) return "(unknown program)";
  const std::wstring full(path, length);
  const std::wstring name = full.substr(full.find_last_of(L"\\/") + 1);
  return std::string(name.begin(), name.end());
}

bool Runs(HANDLE process) { return ::WaitForSingleObject(process, 0) == WAIT_TIMEOUT; }

// Ends each process of the job but this one that still runs; the names of those it ended.
std::vector<std::string> EndLeftovers(HANDLE job) {
  std::vector<std::string> ended;
  for (DWORD id : JobProcessIds(job)) {
    if (id == ::GetCurrentProcessId()) continue;
    const UniqueProcess process(
        ::OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, id));
    if (!process || !Runs(process.get())) continue;
    ended.push_back(ImageName(process.get()) + " (process " + std::to_string(id) + ")");
    ::TerminateProcess(process.get(), 1);
    ::WaitForSingleObject(process.get(), kEndWaitMs);
  }
  return ended;
}

class LeftoverProcessCheck : public ::testing::EmptyTestEventListener {
  void OnTestSuiteEnd(const ::testing::TestSuite& suite) override {
    const HANDLE job = ProgramJob();
    if (job == nullptr) return;
    const std::vector<std::string> ended = EndLeftovers(job);
    if (ended.empty()) return;
    std::string names;
    for (const std::string& name : ended) names += (names.empty() ? "" : ", ") + name;
    ADD_FAILURE() << "the tests of " << suite.name() << " left processes running; ended now: " << names;
  }
};

// Before main: the job must hold the program before any test starts a process. The listener is
// GoogleTest's to own.
const bool kRegistered = [] {
  ProgramJob();
  ::testing::UnitTest::GetInstance()->listeners().Append(new LeftoverProcessCheck);
  return true;
}();

}  // namespace

namespace vorlix::test {

std::vector<DWORD> RunningStartedProcesses() {
  std::vector<DWORD> running;
  const HANDLE job = ProgramJob();
  if (job == nullptr) return running;
  for (DWORD id : JobProcessIds(job)) {
    if (id == ::GetCurrentProcessId()) continue;
    const UniqueProcess process(::OpenProcess(SYNCHRONIZE, FALSE, id));
    if (process && Runs(process.get())) running.push_back(id);
  }
  return running;
}

unsigned long StartedProcessCount() {
  JOBOBJECT_BASIC_ACCOUNTING_INFORMATION accounting{};
  const HANDLE job = ProgramJob();
  if (job == nullptr ||
      !::QueryInformationJobObject(job, JobObjectBasicAccountingInformation, &accounting, sizeof accounting, nullptr)) {
    return 0;
  }
  return accounting.TotalProcesses;
}

}  // namespace vorlix::test
