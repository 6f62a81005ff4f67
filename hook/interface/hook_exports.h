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

// Exists while the wheel service runs; signalling it asks the service to stop.
inline constexpr const wchar_t* kQuitEventName = L"Vorlix_ev_quit_2df4926f-e61a-11d3-b29c-00e0291d2688";

using InstallHookFn = bool (*)();
using RemoveHookFn = bool (*)();
using GetQuitEventHandleFn = void* (*)(bool*);
using GetProcessIdFn = unsigned long (*)();

}  // namespace vorlix::hook::exports
