#include "private_installation.h"

#include <gtest/gtest.h>

#include "hook_library.h"
#include "service_controller.h"
#include "wheel_service_probe.h"

namespace {

namespace exports = vorlix::hook::exports;

// A service starts in a second or two under Wine; ten leave room for a loaded machine.
constexpr DWORD kServiceUpTimeoutMs = 10000;
// What the service takes to end once asked, companion included, on a loaded machine.
constexpr DWORD kServiceEndTimeoutMs = 20000;
constexpr DWORD kPollIntervalMs = 50;

bool Runs(HANDLE process) { return ::WaitForSingleObject(process, 0) == WAIT_TIMEOUT; }

}  // namespace

std::vector<PrivateInstallation::File> PrivateInstallation::ServiceAndLibrary() {
  return {{exports::kServiceFileName, exports::kServiceFileName},
          {exports::kLibraryFileName, exports::kLibraryFileName}};
}

std::vector<PrivateInstallation::File> PrivateInstallation::CompanionStandIns() {
  const std::wstring companion = std::wstring(exports::kCompanionFolder) + L"\\";
  return {{std::wstring(L"stand_in\\") + exports::kServiceFileName, companion + exports::kServiceFileName},
          {std::wstring(L"stand_in\\") + exports::kLibraryFileName, companion + exports::kLibraryFileName}};
}

PrivateInstallation::PrivateInstallation(const std::wstring& name, const std::vector<File>& files)
    : scratch_(name) {
  for (const File& file : files) {
    complete_ = scratch_.CopyIn(vorlix::hook::PathBesideProgram(file.besideProgram.c_str()), file.inFolder) && complete_;
  }
  SetServiceFolderForTesting(scratch_.path());
}

PrivateInstallation::~PrivateInstallation() {
  EndItsService();
  SetServiceFolderForTesting(std::wstring());
}

DWORD PrivateInstallation::Service() const { return wheel_service_probe::HookedServiceProcess(scratch_.path()); }

DWORD PrivateInstallation::WaitForService() {
  for (DWORD waited = 0; waited < kServiceUpTimeoutMs; waited += kPollIntervalMs) {
    const DWORD id = Service();
    if (id != 0) {
      vorlix::win::UniqueProcess process(::OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE, FALSE, id));
      // Asked again once the handle pins the id: the answer is about this very process.
      if (process && Service() == id) {
        seen_.push_back(std::move(process));
        return id;
      }
    }
    PumpMessagesFor(kPollIntervalMs);
  }
  return 0;
}

bool PrivateInstallation::WaitUntilNoServiceRuns() const {
  for (DWORD waited = 0; waited < kServiceEndTimeoutMs; waited += kPollIntervalMs) {
    bool anyRuns = Service() != 0;
    for (const vorlix::win::UniqueProcess& process : seen_) anyRuns = anyRuns || Runs(process.get());
    if (!anyRuns) return true;
    PumpMessagesFor(kPollIntervalMs);
  }
  return false;
}

// Asked to stop as the program asks it; a service that does not end is ended by its handle and
// counts against the test.
void PrivateInstallation::EndItsService() {
  if (const DWORD id = Service(); id != 0) {
    vorlix::win::UniqueProcess process(::OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE, FALSE, id));
    if (process) seen_.push_back(std::move(process));
  }
  bool anyRuns = false;
  for (const vorlix::win::UniqueProcess& process : seen_) anyRuns = anyRuns || Runs(process.get());
  if (!anyRuns) return;
  GetServiceController().Stop();
  if (WaitUntilNoServiceRuns()) return;
  ADD_FAILURE() << "the service of " << std::string(scratch_.path().begin(), scratch_.path().end())
                << " did not end when stopped";
  for (const vorlix::win::UniqueProcess& process : seen_) {
    ::TerminateProcess(process.get(), 1);
    ::WaitForSingleObject(process.get(), kServiceEndTimeoutMs);
  }
}

void PumpMessagesFor(DWORD ms) {
  const ULONGLONG end = ::GetTickCount64() + ms;
  while (::GetTickCount64() < end) {
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      ::TranslateMessage(&msg);
      ::DispatchMessageW(&msg);
    }
    ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
  }
}
