// Where the check window's controls sit, in twips, and how twips become pixels at a DPI.
#pragma once

#include <windows.h>

namespace pkrverchk::layout {

inline constexpr int kTwipsPerInch = 1440;
inline constexpr int kClientWidth = 5550;
inline constexpr int kClientHeight = 2220;

struct Placement {
  int id;
  const wchar_t* windowClass;
  const wchar_t* caption;
  DWORD style;
  DWORD extendedStyle;
  int left, top, width, height;  // twips
};

extern const Placement kControls[];
extern const int kControlCount;

inline int TwipsToPixels(int twips, UINT dpi) { return ::MulDiv(twips, static_cast<int>(dpi), kTwipsPerInch); }

// "MS Sans Serif" 8.25 pt as a font height at this DPI (negative: character height).
int FontHeight(UINT dpi);

}  // namespace pkrverchk::layout
