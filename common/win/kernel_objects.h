// Owners of the kernel objects our programs create, open and wait for: events, mutexes and
// processes, which a thread can wait on, and file mappings, which it cannot. Each kind is a type of
// its own, so that a process is never handed on where an event is meant.
//
// The system says whether CreateEvent, CreateMutex or CreateFileMapping made the object or opened
// one of that name only through the thread's last error, which the next call may overwrite
// (closing the handle an owner held before, say). The creation helpers here read it at once and
// say it themselves; likewise the opening helpers say whether no object of the name exists.
#pragma once

#include <windows.h>

#include "unique_handle.h"

namespace vorlix::win {

// A kernel object that a thread can wait for. `Kind` is the owner derived from it, so that each
// kind stays a type of its own.
template <class Kind>
class UniqueWaitable : public UniqueHandle<HANDLE, KernelHandleTraits> {
 public:
  UniqueWaitable() noexcept = default;
  explicit UniqueWaitable(HANDLE handle) noexcept : UniqueHandle(handle) {}

  // Waits at most timeoutMs for the object. True when it is signalled; for a mutex, when this
  // thread owns it now, also when its last owner ended without releasing it. An empty owner, or a
  // wait that fails, is never signalled.
  bool Wait(DWORD timeoutMs) const noexcept {
    if (!*this) return false;
    const DWORD result = ::WaitForSingleObject(get(), timeoutMs);
    return result == WAIT_OBJECT_0 || result == WAIT_ABANDONED;
  }
  bool IsSignalled() const noexcept { return Wait(0); }
};

namespace kernel_objects_detail {

// What the call that has just returned `handle` left in the last error, before anything else can.
inline bool ExistedBefore(HANDLE handle) noexcept {
  return handle != nullptr && ::GetLastError() == ERROR_ALREADY_EXISTS;
}
inline bool NoneOfThatName(HANDLE handle) noexcept {
  return handle == nullptr && ::GetLastError() == ERROR_FILE_NOT_FOUND;
}

template <class Owner>
Owner Created(HANDLE handle, bool* alreadyExisted) noexcept {
  const bool existed = ExistedBefore(handle);
  if (alreadyExisted != nullptr) *alreadyExisted = existed;
  return Owner(handle);
}

template <class Owner>
Owner Opened(HANDLE handle, bool* missing) noexcept {
  const bool none = NoneOfThatName(handle);
  if (missing != nullptr) *missing = none;
  return Owner(handle);
}

}  // namespace kernel_objects_detail

enum class EventReset { kManual, kAutomatic };

class UniqueEvent : public UniqueWaitable<UniqueEvent> {
 public:
  using UniqueWaitable::UniqueWaitable;

  // Creates the event, unsignalled, or opens the one of that name (null: an unnamed event).
  // Empty when neither can be done, for instance when an object of another kind has the name.
  static UniqueEvent Create(const wchar_t* name, EventReset reset, bool* alreadyExisted = nullptr) noexcept {
    return kernel_objects_detail::Created<UniqueEvent>(
        ::CreateEventW(nullptr, reset == EventReset::kManual ? TRUE : FALSE, FALSE, name), alreadyExisted);
  }
  // The existing event of that name with `access`; empty when there is none (`missing` then says
  // so) or it cannot be opened.
  static UniqueEvent Open(const wchar_t* name, DWORD access, bool* missing = nullptr) noexcept {
    return kernel_objects_detail::Opened<UniqueEvent>(::OpenEventW(access, FALSE, name), missing);
  }

  bool Set() const noexcept { return ::SetEvent(get()) != FALSE; }
  bool Reset() const noexcept { return ::ResetEvent(get()) != FALSE; }
};

class UniqueMutex : public UniqueWaitable<UniqueMutex> {
 public:
  using UniqueWaitable::UniqueWaitable;

  // Creates the mutex, owned by this thread when `owned`, or opens the one of that name (and then
  // owns nothing). Empty when neither can be done; the last error then says why.
  static UniqueMutex Create(const wchar_t* name, bool owned = false, bool* alreadyExisted = nullptr) noexcept {
    return kernel_objects_detail::Created<UniqueMutex>(::CreateMutexW(nullptr, owned ? TRUE : FALSE, name),
                                                       alreadyExisted);
  }
  static UniqueMutex Open(const wchar_t* name, DWORD access, bool* missing = nullptr) noexcept {
    return kernel_objects_detail::Opened<UniqueMutex>(::OpenMutexW(access, FALSE, name), missing);
  }

  // Only for a thread that owns it (Wait returned true).
  bool Release() const noexcept { return ::ReleaseMutex(get()) != FALSE; }
};

class UniqueProcess : public UniqueWaitable<UniqueProcess> {
 public:
  using UniqueWaitable::UniqueWaitable;

  // Empty when there is no process of that id or it may not be opened with `access`.
  static UniqueProcess Open(DWORD processId, DWORD access) noexcept {
    return UniqueProcess(::OpenProcess(access, FALSE, processId));
  }

  // Signalled is ended: the process runs while its handle is not.
  bool Runs() const noexcept { return static_cast<bool>(*this) && !IsSignalled(); }
  // False while the process runs or when its code cannot be read.
  bool ExitCode(DWORD& code) const noexcept {
    return ::GetExitCodeProcess(get(), &code) != FALSE && code != STILL_ACTIVE;
  }
};

// Not waitable: a file mapping only hands out views of its memory.
class UniqueMapping : public UniqueHandle<HANDLE, KernelHandleTraits> {
 public:
  UniqueMapping() noexcept = default;
  explicit UniqueMapping(HANDLE handle) noexcept : UniqueHandle(handle) {}

  // `size` bytes of memory that processes share by name, backed by the paging file: created
  // (zero-filled) or opened when it exists. Empty when neither can be done.
  static UniqueMapping CreateShared(const wchar_t* name, DWORD size, bool* alreadyExisted = nullptr) noexcept {
    return kernel_objects_detail::Created<UniqueMapping>(
        ::CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, size, name), alreadyExisted);
  }
};

}  // namespace vorlix::win
