/*
 * Looks up the per-window DPI functions in user32.dll by name and falls back to the screen's DPI
 * and the plain frame calculation when a function is missing or fails. Linking to them directly
 * would keep the program from starting on systems without them.
 */
#include "dpi.h"

#include "window_dc.h"

namespace pkrverchk {
namespace {

using GetDpiForWindowFunction = UINT(WINAPI*)(HWND);
using AdjustForDpiFunction = BOOL(WINAPI*)(LPRECT, DWORD, BOOL, DWORD, UINT);

template <typename Function>
Function User32Function(const char* name) {
  const HMODULE user32 = ::GetModuleHandleW(L"user32.dll");
  if (!user32) return nullptr;
  // Through the generic function pointer type: the exported address has no type of its own.
  return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(::GetProcAddress(user32, name)));
}

UINT ScreenDpi() {
  const vorlix::win::WindowDC screen(nullptr);
  const int dpi = screen ? ::GetDeviceCaps(screen.get(), LOGPIXELSY) : USER_DEFAULT_SCREEN_DPI;
  return dpi > 0 ? static_cast<UINT>(dpi) : USER_DEFAULT_SCREEN_DPI;
}

}  // namespace

UINT DpiOfWindow(HWND window) {
  // The lookup runs once and its result, null included, is kept for later calls.
  static const auto getDpiForWindow = User32Function<GetDpiForWindowFunction>("GetDpiForWindow");
  if (getDpiForWindow) {
    if (const UINT dpi = getDpiForWindow(window); dpi != 0) return dpi;
  }
  return ScreenDpi();
}

SIZE WindowSizeForClient(SIZE client, DWORD style, DWORD extendedStyle, UINT dpi) {
  static const auto adjustForDpi = User32Function<AdjustForDpiFunction>("AdjustWindowRectExForDpi");
  RECT rect{0, 0, client.cx, client.cy};
  if (!adjustForDpi || !adjustForDpi(&rect, style, FALSE, extendedStyle, dpi)) {
    ::AdjustWindowRectEx(&rect, style, FALSE, extendedStyle);
  }
  // The frame pushes left and top below zero, so the size is the difference: from -8 to 408 is
  // 416.
  return SIZE{rect.right - rect.left, rect.bottom - rect.top};
}

}  // namespace pkrverchk
