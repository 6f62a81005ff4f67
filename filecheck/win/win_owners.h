// Move-only owners for the few Win32 handle kinds the check window holds.
#pragma once

#include <windows.h>
#include <shellapi.h>

#include <utility>

namespace pkrverchk::win {

// Owns one handle and passes it to Release when it is replaced or the owner ends. The null value
// means empty and is not released, so a kind of handle that marks failure with another value does
// not fit.
template <typename Handle, void (*Release)(Handle)>
class Owner {
 public:
  Owner() noexcept = default;
  explicit Owner(Handle handle) noexcept : handle_(handle) {}
  Owner(const Owner&) = delete;
  Owner& operator=(const Owner&) = delete;
  Owner(Owner&& other) noexcept : handle_(std::exchange(other.handle_, Handle{})) {}
  Owner& operator=(Owner&& other) noexcept {
    if (this != &other) reset(std::exchange(other.handle_, Handle{}));
    return *this;
  }
  ~Owner() { reset(); }

  Handle get() const noexcept { return handle_; }
  explicit operator bool() const noexcept { return handle_ != Handle{}; }
  // The handle is no longer this owner's to release (the system already destroys it).
  Handle release() noexcept { return std::exchange(handle_, Handle{}); }
  void reset(Handle handle = Handle{}) noexcept {
    // The new handle is stored before the old one is released, because DestroyWindow sends
    // messages while it runs and their handlers must not find the dying handle here.
    if (Handle old = std::exchange(handle_, handle); old != Handle{}) Release(old);
  }

 private:
  Handle handle_{};
};

// These wrappers give the Win32 calls the plain void signature that the Release parameter
// requires.
inline void ReleaseFont(HFONT font) { ::DeleteObject(font); }
inline void ReleaseKernelHandle(HANDLE handle) { ::CloseHandle(handle); }
inline void ReleaseDrop(HDROP drop) { ::DragFinish(drop); }
// DestroyWindow works only on the thread that created the window.
inline void ReleaseWindow(HWND window) { ::DestroyWindow(window); }

using UniqueFont = Owner<HFONT, &ReleaseFont>;
using UniqueKernelHandle = Owner<HANDLE, &ReleaseKernelHandle>;
using UniqueDrop = Owner<HDROP, &ReleaseDrop>;
using UniqueWindow = Owner<HWND, &ReleaseWindow>;

}  // namespace pkrverchk::win
