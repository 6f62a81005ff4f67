// The DPI-awareness calls of the platform layer. They exist from Windows 10 version 1607 on: they
// are looked up in user32 at their first use, so that the library still loads on older systems,
// where every window shares the caller's coordinates and each query answers none.
#include <windows.h>

#include <cstdint>

#include "binding_call_count.h"
#include "platform.h"

namespace vorlix::hook::platform {

namespace {

using ContextOfWindow = HANDLE(WINAPI*)(HWND);
using ContextOfThread = HANDLE(WINAPI*)();
using ContextsEqual = BOOL(WINAPI*)(HANDLE, HANDLE);
using SetContextOfThread = HANDLE(WINAPI*)(HANDLE);

// Each address is looked up once per process. The library has no thread-safe statics (it is linked
// without the C++ runtime), so the slot is read and written atomically: two threads that race look
// the same address up twice, which is harmless.
void* const kMissing = reinterpret_cast<void*>(static_cast<std::uintptr_t>(1));

template <typename Function>
Function User32Function(void*& slot, const char* name) {
  void* address = __atomic_load_n(&slot, __ATOMIC_ACQUIRE);
  if (address == nullptr) {
    const HMODULE user32 = GetModuleHandleW(L"user32.dll");
    address = user32 != nullptr ? reinterpret_cast<void*>(GetProcAddress(user32, name)) : nullptr;
    if (address == nullptr) address = kMissing;
    __atomic_store_n(&slot, address, __ATOMIC_RELEASE);
  }
  return address != kMissing ? reinterpret_cast<Function>(address) : nullptr;
}

void* contextOfWindow = nullptr;
void* contextOfThread = nullptr;
void* contextsEqual = nullptr;
void* setContextOfThread = nullptr;

DpiContext Portable(HANDLE context) { return static_cast<DpiContext>(context); }
HANDLE Native(DpiContext context) { return static_cast<HANDLE>(context); }

}  // namespace

DpiContext DpiContextOf(Window w) {
  VORLIX_WINDOW_CALL();
  const auto function = User32Function<ContextOfWindow>(contextOfWindow, "GetWindowDpiAwarenessContext");
  return function != nullptr ? Portable(function(reinterpret_cast<HWND>(w))) : kNoDpiContext;
}

DpiContext ThreadDpiContext() {
  VORLIX_WINDOW_CALL();
  const auto function = User32Function<ContextOfThread>(contextOfThread, "GetThreadDpiAwarenessContext");
  return function != nullptr ? Portable(function()) : kNoDpiContext;
}

bool SameDpiContext(DpiContext a, DpiContext b) {
  VORLIX_WINDOW_CALL();
  const auto function = User32Function<ContextsEqual>(contextsEqual, "AreDpiAwarenessContextsEqual");
  return function != nullptr && function(Native(a), Native(b)) != FALSE;
}

DpiContext SetThreadDpiContext(DpiContext context) {
  VORLIX_WINDOW_CALL();
  const auto function = User32Function<SetContextOfThread>(setContextOfThread, "SetThreadDpiAwarenessContext");
  return function != nullptr ? Portable(function(Native(context))) : kNoDpiContext;
}

}  // namespace vorlix::hook::platform
