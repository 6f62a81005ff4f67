#include "dpi_scale.h"

#include "string_resource.h"
#include "window_dc.h"

namespace {

using GetDpiForWindowFn = UINT(WINAPI*)(HWND);

// Windows 7 and 8 lack it: looked up once, at first use.
GetDpiForWindowFn GetDpiForWindowIfAny() {
  static const auto function = reinterpret_cast<GetDpiForWindowFn>(
      reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")));
  return function;
}

}  // namespace

UINT WindowDpi(HWND window) {
  if (const GetDpiForWindowFn getDpi = GetDpiForWindowIfAny(); getDpi != nullptr && window != nullptr) {
    if (const UINT dpi = getDpi(window); dpi != 0) return dpi;
  }
  const vorlix::win::WindowDC screen(nullptr);
  const int dpi = screen.get() != nullptr ? ::GetDeviceCaps(screen.get(), LOGPIXELSY) : 0;
  return dpi > 0 ? static_cast<UINT>(dpi) : kBaseDpi;
}

HICON LoadIconAtDpi(UINT iconId, int sizeAtBase, UINT dpi) {
  const int size = ScaleToDpi(sizeAtBase, dpi);
  return static_cast<HICON>(
      ::LoadImageW(AfxGetResourceHandle(), MAKEINTRESOURCEW(iconId), IMAGE_ICON, size, size, 0));
}
