#include "dpi.h"

#include "system_function.h"

namespace pkrverchk {

// With the frame of that DPI where the system knows it (Windows 10 1607 and later), else the
// system's frame.
SIZE WindowSizeForClient(SIZE client, DWORD style, DWORD extendedStyle, UINT dpi) {
  using AdjustForDpiFunction = BOOL(WINAPI*)(LPRECT, DWORD, BOOL, DWORD, UINT);
  static const auto adjustForDpi =
      vorlix::win::SystemFunction<AdjustForDpiFunction>(L"user32.dll", "AdjustWindowRectExForDpi");
  RECT rect{0, 0, client.cx, client.cy};
  if (!adjustForDpi || !adjustForDpi(&rect, style, FALSE, extendedStyle, dpi)) {
    ::AdjustWindowRectEx(&rect, style, FALSE, extendedStyle);
  }
  return SIZE{rect.right - rect.left, rect.bottom - rect.top};
}

}  // namespace pkrverchk
