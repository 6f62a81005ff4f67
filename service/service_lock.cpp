#include "service_lock.h"

#include <windows.h>

#include "hook_exports.h"
#include "service_program.h"

namespace vorlix::service {
namespace {

using hook::exports::kPollIntervalMs;

// How long a newcomer that finds the mutex held waits for its holder's record. A service writes it
// right after it takes the mutex, with nothing but its own memory between, so only a holder that
// is no service leaves it unwritten for long.
constexpr ULONGLONG kRecordWaitMs = 2000;

bool RecordNamesARunningService(const ServiceRecord& record);

}  // namespace

ServiceLock::ServiceLock() {
  // The record's memory is ready before the mutex is taken, so that the holder's record follows
  // its taking at once.
  recordMapping_ = win::UniqueMapping::CreateShared(hook::exports::kServiceRecordName, sizeof(ServiceRecord));
  if (recordMapping_) record_.reset(MapViewOfFile(recordMapping_.get(), FILE_MAP_WRITE, 0, 0, sizeof(ServiceRecord)));
  volatile ServiceRecord* record = static_cast<volatile ServiceRecord*>(record_.get());
  const std::uint64_t ourStart = hook::ProcessStartTime(GetCurrentProcess());

  // Null when another kind of object has the name, or an access list keeps us out of it.
  win::UniqueMutex mutex = win::UniqueMutex::Create(hook::exports::kServiceMutexName);
  if (!mutex) return;
  // Tried again while the holder's record is looked for: a service that is just ending clears its
  // record before it lets the mutex go, and the newcomer then takes over.
  const ULONGLONG deadline = GetTickCount64() + kRecordWaitMs;
  for (;;) {
    if (mutex.Wait(0)) {
      mutex_ = std::move(mutex);
      outcome_ = Outcome::kHeld;
      if (record != nullptr) {
        record->processId = GetCurrentProcessId();
        record->startTime = ourStart;
      }
      return;
    }
    // Without the record there is nothing to tell a service from a squatter by.
    if (record == nullptr) return;
    if (RecordNamesARunningService(ServiceRecord{record->processId, 0, record->startTime})) {
      outcome_ = Outcome::kOtherService;
      return;
    }
    if (GetTickCount64() >= deadline) return;
    Sleep(kPollIntervalMs);
  }
}

ServiceLock::~ServiceLock() {
  if (!held()) return;
  // Cleared before the mutex goes: a record that outlives its holder would name a process that
  // no longer holds anything.
  if (auto* record = static_cast<volatile ServiceRecord*>(record_.get())) {
    record->processId = 0;
    record->startTime = 0;
  }
  mutex_.Release();
}

bool OtherBitnessServiceRuns() {
  for (const hook::exports::Machine machine : hook::exports::kMachines) {
    if (machine != hook::exports::kRole &&
        win::UniqueMutex::Open(hook::exports::ServiceMutexName(machine), SYNCHRONIZE)) {
      return true;
    }
  }
  return false;
}

namespace {

bool RecordNamesARunningService(const ServiceRecord& record) {
  if (record.processId == 0 || record.processId == GetCurrentProcessId()) return false;
  const win::UniqueProcess process = win::UniqueProcess::Open(record.processId, hook::kServiceProbeAccess);
  return process && hook::ProcessStartTime(process.get()) == record.startTime &&
         hook::RunsServiceProgram(process.get());
}

}  // namespace
}  // namespace vorlix::service
