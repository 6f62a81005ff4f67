// The hook library's exported interface as its callers see it: the functions in namespace
// Vorlix, the names under which the DLL exports them, and the quit event. The export names follow
// the Microsoft C++ decoration because the configuration program looks them up by exactly these
// strings; our own compiler mangles differently, which is why the .def file maps each one.
#pragma once

#include "service_file_name.h"

namespace Vorlix {

bool InstallHook();
bool RemoveHook();
// The caller owns the returned event handle (void*: the system's HANDLE) and closes it.
void* GetQuitEventHandle(bool* alreadyExisted);
unsigned long GetProcessID();
// Whether every copy of this library file passes the wheel on untouched: only the wheel service
// that installed the hook sets it; anyone who loads the library may ask.
void SetPaused(bool paused);
bool IsPaused();

}  // namespace Vorlix

namespace vorlix::hook::exports {

inline constexpr const wchar_t* kLibraryFileName = L"vorlix_hook.dll";

inline constexpr const char* kInstallHookName = "?InstallHook@Vorlix@@YA_NXZ";
inline constexpr const char* kRemoveHookName = "?RemoveHook@Vorlix@@YA_NXZ";
inline constexpr const char* kGetQuitEventHandleName = "?GetQuitEventHandle@Vorlix@@YAPAXPA_N@Z";
inline constexpr const char* kGetProcessIdName = "?GetProcessID@Vorlix@@YAKXZ";
inline constexpr const char* kSetPausedName = "?SetPaused@Vorlix@@YAX_N@Z";
inline constexpr const char* kIsPausedName = "?IsPaused@Vorlix@@YA_NXZ";

// The quit event of the wheel service the user starts, of either bitness: the configuration
// program, the installers, scripts and other tools find the service by this name and stop it by
// signalling it.
inline constexpr const wchar_t* kQuitEventName = L"Vorlix_ev_quit_2df4926f-e61a-11d3-b29c-00e0291d2688";
// What a 64-bit service of an earlier release created instead; "/stop" signals it too, so an
// upgrade stops such a service.
inline constexpr const wchar_t* kLegacyQuitEventName64 = L"Vorlix_ev_quit64_2df4926f-e61a-11d3-b29c-00e0291d2688";

// The PE machine types, as IsWow64Process2 and GetMachineTypeAttributes name them.
enum class Machine : unsigned short { kX86 = 0x014c, kX64 = 0x8664, kArm64 = 0xaa64 };

// A test build that stands in for the other bitness (VORLIX_OTHER_BITNESS_STAND_IN) takes that
// bitness's role, so the companion protocol runs where only 64-bit code can; one built with
// VORLIX_STAND_IN_FOR_X64 takes the x64 role, where only ARM64 code can run.
#if defined(VORLIX_STAND_IN_FOR_X64)
inline constexpr Machine kRole = Machine::kX64;
#elif defined(_WIN64) == defined(VORLIX_OTHER_BITNESS_STAND_IN)
inline constexpr Machine kRole = Machine::kX86;
#elif defined(__aarch64__) || defined(_M_ARM64)
inline constexpr Machine kRole = Machine::kArm64;
#else
inline constexpr Machine kRole = Machine::kX64;
#endif

// One wheel service per bitness and session, whichever folder it runs from: each service holds its
// bitness's mutex for its whole life. A hook library serves the programs of its own bitness only,
// so a 64-bit service and a 32-bit one do not exclude each other; an ARM64 service runs beside an
// x64 one, its companion, so it holds a mutex of its own. Beside each mutex, the record of the
// service that holds it (its process id and start time, see service/service_lock.h): a mutex
// cannot say who holds it, and its name may be taken by any program, so a newcomer that finds it
// held checks that a service holds it.
struct ServiceLockNames {
  Machine machine;
  const wchar_t* mutex;
  const wchar_t* record;
};
inline constexpr ServiceLockNames kServiceLockNames[] = {
    {Machine::kX64, L"Vorlix_mtx_service64_2df4926f-e61a-11d3-b29c-00e0291d2688",
     L"Vorlix_map_service64_2df4926f-e61a-11d3-b29c-00e0291d2688"},
    {Machine::kX86, L"Vorlix_mtx_service32_2df4926f-e61a-11d3-b29c-00e0291d2688",
     L"Vorlix_map_service32_2df4926f-e61a-11d3-b29c-00e0291d2688"},
    {Machine::kArm64, L"Vorlix_mtx_serviceArm64_2df4926f-e61a-11d3-b29c-00e0291d2688",
     L"Vorlix_map_serviceArm64_2df4926f-e61a-11d3-b29c-00e0291d2688"},
};
inline constexpr const ServiceLockNames& ServiceLockNamesOf(Machine machine) {
  for (const ServiceLockNames& names : kServiceLockNames) {
    if (names.machine == machine) return names;
  }
  return kServiceLockNames[1];  // x86's, for a machine not listed
}
inline constexpr const wchar_t* ServiceMutexName(Machine machine) { return ServiceLockNamesOf(machine).mutex; }
inline constexpr const wchar_t* ServiceRecordName(Machine machine) { return ServiceLockNamesOf(machine).record; }
inline constexpr const wchar_t* kServiceMutexName = ServiceMutexName(kRole);
inline constexpr const wchar_t* kServiceRecordName = ServiceRecordName(kRole);
inline constexpr Machine kMachines[] = {Machine::kX86, Machine::kX64, Machine::kArm64};

// The companion: the 32-bit service that a 64-bit one starts from kCompanionFolder. Its quit event
// is its own, named for the service that started it (this prefix and that service's process id in
// decimal), so nothing else is ever taken for it. An ARM64 service has an x64 companion too
// (companion_machines.h).
inline constexpr const wchar_t* kCompanionQuitEventPrefix =
    L"Vorlix_ev_companion_quit_2df4926f-e61a-11d3-b29c-00e0291d2688_";
inline constexpr const wchar_t* kCompanionFolder = L"x86";
// The quit event of one wheel service the user started, beside the shared one: this prefix and its
// process id in decimal. The shared event is waited on by every such service, a 32-bit one from
// another folder among them; whoever means one folder's service signals this one.
inline constexpr const wchar_t* kServiceQuitEventPrefix =
    L"Vorlix_ev_service_quit_2df4926f-e61a-11d3-b29c-00e0291d2688_";
// The wheel service's program, beside the library and, for the companion, in kCompanionFolder.
inline constexpr const wchar_t* kServiceFileName = L"" VORLIX_SERVICE_FILE_NAME;

// How long whoever stops a service waits for its end: the configuration program, "/stop" and a
// service stopping its companion. Far beyond what a service takes to remove its hook and end, a
// 32-bit one under emulation on a loaded machine included, yet an installer waiting on one that
// never ends gets its answer. A service that outlives the wait has been asked to stop all the same.
inline constexpr unsigned long kServiceStopWaitMs = 15000;
// How often a waiter looks again for what it cannot wait on: an event that is to go away or to
// appear.
inline constexpr unsigned long kPollIntervalMs = 50;

using InstallHookFn = bool (*)();
using RemoveHookFn = bool (*)();
using GetQuitEventHandleFn = void* (*)(bool*);
using GetProcessIdFn = unsigned long (*)();
using SetPausedFn = void (*)(bool);
using IsPausedFn = bool (*)();

}  // namespace vorlix::hook::exports
