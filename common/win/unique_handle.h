// One move-only owner for every kind of Win32 handle our programs hold (the wheel utility's and the
// file check's alike: they share this header, not a library).
// Each alias names the handle type, its "none" value and how it is released; a borrowed handle is
// simply the raw type, so owning and borrowed handles never mix by accident.
#pragma once

#include <windows.h>

#include <utility>

namespace vorlix::win {

template <typename Handle, typename Traits>
class UniqueHandle {
 public:
  UniqueHandle() noexcept = default;
  explicit UniqueHandle(Handle h) noexcept : handle_(h) {}
  UniqueHandle(const UniqueHandle&) = delete;
  UniqueHandle& operator=(const UniqueHandle&) = delete;
  UniqueHandle(UniqueHandle&& other) noexcept : handle_(other.release()) {}
  UniqueHandle& operator=(UniqueHandle&& other) noexcept {
    if (this != &other) reset(other.release());
    return *this;
  }
  ~UniqueHandle() { reset(); }

  Handle get() const noexcept { return handle_; }
  explicit operator bool() const noexcept { return Traits::IsValid(handle_); }

  // For out-parameters of the C API: releases what is held and hands out the slot.
  Handle* put() noexcept {
    reset();
    return &handle_;
  }
  Handle release() noexcept { return std::exchange(handle_, Traits::None()); }
  void reset(Handle h = Traits::None()) noexcept {
    Handle old = std::exchange(handle_, h);
    if (Traits::IsValid(old)) Traits::Close(old);
  }

 private:
  Handle handle_ = Traits::None();
};

template <typename Handle, auto CloseFn>
struct NullIsNoneTraits {
  static constexpr Handle None() noexcept { return Handle{}; }
  static bool IsValid(Handle h) noexcept { return h != Handle{}; }
  static void Close(Handle h) noexcept { CloseFn(h); }
};

struct KernelHandleTraits : NullIsNoneTraits<HANDLE, &::CloseHandle> {};
// CreateFileW reports failure as INVALID_HANDLE_VALUE, not null.
struct FileHandleTraits {
  static HANDLE None() noexcept { return INVALID_HANDLE_VALUE; }
  static bool IsValid(HANDLE h) noexcept { return h != INVALID_HANDLE_VALUE && h != nullptr; }
  static void Close(HANDLE h) noexcept { ::CloseHandle(h); }
};

inline void CloseRegistryKey(HKEY key) noexcept { ::RegCloseKey(key); }
inline void ReleaseLibrary(HMODULE library) noexcept { ::FreeLibrary(library); }
inline void UnmapView(void* view) noexcept { ::UnmapViewOfFile(view); }
inline void DeleteGdiObject(HGDIOBJ object) noexcept { ::DeleteObject(object); }
inline void DestroyIconHandle(HICON icon) noexcept { ::DestroyIcon(icon); }
inline void Unhook(HHOOK hook) noexcept { ::UnhookWindowsHookEx(hook); }
inline void DeleteFontHandle(HFONT font) noexcept { ::DeleteObject(font); }
inline void DestroyWindowHandle(HWND window) noexcept { ::DestroyWindow(window); }
inline void DestroyMenuHandle(HMENU menu) noexcept { ::DestroyMenu(menu); }

// Any other kernel handle (a thread's, an output pipe's); events, mutexes, processes and file
// mappings have owners of their own kind in kernel_objects.h.
using UniqueKernelHandle = UniqueHandle<HANDLE, KernelHandleTraits>;
using UniqueFile = UniqueHandle<HANDLE, FileHandleTraits>;
using UniqueKey = UniqueHandle<HKEY, NullIsNoneTraits<HKEY, &CloseRegistryKey>>;
using UniqueModule = UniqueHandle<HMODULE, NullIsNoneTraits<HMODULE, &ReleaseLibrary>>;
using UniqueMappedView = UniqueHandle<void*, NullIsNoneTraits<void*, &UnmapView>>;
using UniqueGdiObject = UniqueHandle<HGDIOBJ, NullIsNoneTraits<HGDIOBJ, &DeleteGdiObject>>;
using UniqueIcon = UniqueHandle<HICON, NullIsNoneTraits<HICON, &DestroyIconHandle>>;
using UniqueHook = UniqueHandle<HHOOK, NullIsNoneTraits<HHOOK, &Unhook>>;
using UniqueFont = UniqueHandle<HFONT, NullIsNoneTraits<HFONT, &DeleteFontHandle>>;
using UniqueWindow = UniqueHandle<HWND, NullIsNoneTraits<HWND, &DestroyWindowHandle>>;
using UniqueMenu = UniqueHandle<HMENU, NullIsNoneTraits<HMENU, &DestroyMenuHandle>>;

}  // namespace vorlix::win
