// The hook library's exported interface as its callers see it: the four functions in namespace
// Vorlix, the names under which the DLL exports them, and the quit event. The export names follow
// the Microsoft C++ decoration because the configuration program looks them up by exactly these
// strings; our own compiler mangles differently, which is why the .def file maps each one.
#pragma once

namespace Vorlix {

bool InstallHook();
bool RemoveHook();
// The caller owns the returned event handle (void*: the system's HANDLE) and closes it.
void* GetQuitEventHandle(bool* alreadyExisted);
unsigned long GetProcessID();

}  // namespace Vorlix

namespace vorlix::hook::exports {

inline constexpr const wchar_t* kLibraryFileName = L"vorlix_hook.dll";

inline constexpr const char* kInstallHookName = "?InstallHook@Vorlix@@YA_NXZ";
inline constexpr const char* kRemoveHookName = "?RemoveHook@Vorlix@@YA_NXZ";
inline constexpr const char* kGetQuitEventHandleName = "?GetQuitEventHandle@Vorlix@@YAPAXPA_N@Z";
inline constexpr const char* kGetProcessIdName = "?GetProcessID@Vorlix@@YAKXZ";

// Each bitness's library and service have their own quit event, so that a 64-bit service and its
// 32-bit companion never refuse each other. The 32-bit half keeps the name every earlier release
// used: a 32-bit-only installation behaves, and is stopped by older scripts, exactly as before. A
// 64-bit service of an earlier release still holds that name; "/stop" signals both names, so an
// upgrade stops it too.
inline constexpr const wchar_t* kQuitEventName32 = L"Vorlix_ev_quit_2df4926f-e61a-11d3-b29c-00e0291d2688";
inline constexpr const wchar_t* kQuitEventName64 = L"Vorlix_ev_quit64_2df4926f-e61a-11d3-b29c-00e0291d2688";

// A test build that stands in for the other bitness (VORLIX_OTHER_BITNESS_STAND_IN) takes that
// bitness's names, so the companion protocol runs where only 64-bit code can.
#if defined(_WIN64) != defined(VORLIX_OTHER_BITNESS_STAND_IN)
inline constexpr bool kIs64BitRole = true;
#else
inline constexpr bool kIs64BitRole = false;
#endif

// Exists while this bitness's wheel service runs; signalling it asks that service to stop.
inline constexpr const wchar_t* kQuitEventName = kIs64BitRole ? kQuitEventName64 : kQuitEventName32;
// The companion's: the 32-bit service that a 64-bit one starts from kCompanionFolder.
inline constexpr const wchar_t* kCompanionQuitEventName = kQuitEventName32;
inline constexpr const wchar_t* kCompanionFolder = L"x86";

using InstallHookFn = bool (*)();
using RemoveHookFn = bool (*)();
using GetQuitEventHandleFn = void* (*)(bool*);
using GetProcessIdFn = unsigned long (*)();

}  // namespace vorlix::hook::exports
