// The hook library as a program that loads it at run time sees it: the module and its exports,
// resolved by their decorated names. A caller cannot link the exports by name, since they carry
// another compiler's decoration. The wheel service and the tests load them all through
// HookLibrary; the configuration program looks up only those it needs (system_function.h).
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <utility>

#include "companion_machines.h"
#include "hook_exports.h"
#include "kernel_objects.h"
#include "module_file_name.h"
#include "system_function.h"
#include "unique_handle.h"

namespace vorlix::hook {

struct InstallerProcess {
  win::UniqueProcess handle;
  DWORD id = 0;
};

// The installer's process, opened by the id that `getProcessId` (the library's GetProcessID)
// reports; empty when there is none or it cannot be opened. The library names only a running
// installer, checked by creation time; asked again once our handle pins the id, its yes is about
// this very process and not one that got the id in between.
template <typename GetProcessIdFn>
InstallerProcess OpenInstallerProcess(GetProcessIdFn getProcessId, DWORD access) {
  const DWORD id = getProcessId();
  if (id == 0) return {};
  win::UniqueProcess process = win::UniqueProcess::Open(id, access);
  if (!process || getProcessId() != id) return {};
  return {std::move(process), id};
}

class HookLibrary {
 public:
  // Empty when the file cannot be loaded or lacks one of the exports.
  static std::optional<HookLibrary> Load(const std::wstring& path) {
    win::UniqueModule module(LoadLibraryW(path.c_str()));
    if (!module) return std::nullopt;
    HookLibrary library(std::move(module));
    if (!library.Resolve()) return std::nullopt;
    return library;
  }

  bool InstallHook() const { return installHook_(); }
  bool RemoveHook() const { return removeHook_(); }
  HANDLE GetQuitEventHandle(bool* alreadyExisted) const { return getQuitEventHandle_(alreadyExisted); }
  DWORD GetProcessID() const { return getProcessId_(); }
  void SetPaused(bool paused) const { setPaused_(paused); }
  bool IsPaused() const { return isPaused_(); }

 private:
  explicit HookLibrary(win::UniqueModule module) : module_(std::move(module)) {}

  bool Resolve() {
    return Find(exports::kInstallHookName, installHook_) && Find(exports::kRemoveHookName, removeHook_) &&
           Find(exports::kGetQuitEventHandleName, getQuitEventHandle_) &&
           Find(exports::kGetProcessIdName, getProcessId_) && Find(exports::kSetPausedName, setPaused_) &&
           Find(exports::kIsPausedName, isPaused_);
  }

  template <typename Fn>
  bool Find(const char* name, Fn& slot) const {
    slot = win::ExportedFunction<Fn>(module_.get(), name);
    return slot != nullptr;
  }

  win::UniqueModule module_;
  exports::InstallHookFn installHook_ = nullptr;
  exports::RemoveHookFn removeHook_ = nullptr;
  exports::GetQuitEventHandleFn getQuitEventHandle_ = nullptr;
  exports::GetProcessIdFn getProcessId_ = nullptr;
  exports::SetPausedFn setPaused_ = nullptr;
  exports::IsPausedFn isPaused_ = nullptr;
};

// Full path of a file in the calling program's own folder. The library is loaded from there by
// full path rather than by bare name, so no other folder on the search path can supply it.
inline std::wstring PathBesideProgram(const wchar_t* fileName) {
  std::wstring path = win::ModuleFileName();
  if (path.empty()) return fileName;
  const std::wstring::size_type slash = path.find_last_of(L"\\/");
  path.resize(slash == std::wstring::npos ? 0 : slash + 1);
  return path + fileName;
}

// The service of another machine type that an installation carries beside its programs.
inline std::wstring CompanionServicePath(const CompanionKind& kind = kX86Companion) {
  return PathBesideProgram((std::wstring(kind.folder) + L"\\" + exports::kServiceFileName).c_str());
}

// The own quit event of the wheel service the user started that has this process id.
inline std::wstring ServiceQuitEventName(DWORD serviceProcessId) {
  return exports::kServiceQuitEventPrefix + std::to_wstring(serviceProcessId);
}

// The quit event of the companion of that kind that the service with this process id started.
inline std::wstring CompanionQuitEventName(DWORD serviceProcessId, const CompanionKind& kind = kX86Companion) {
  return kind.quitEventPrefix + std::to_wstring(serviceProcessId);
}

// The event by which that companion says its hook is installed.
inline std::wstring CompanionHookedEventName(DWORD serviceProcessId, const CompanionKind& kind = kX86Companion) {
  return kind.hookedEventPrefix + std::to_wstring(serviceProcessId);
}

}  // namespace vorlix::hook
