#include "window_layout.h"

#include "control_ids.h"

namespace pkrverchk::layout {
namespace {

constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
constexpr DWORD kLabel = kChild | SS_LEFT | SS_NOPREFIX;
constexpr DWORD kInfoBox = kChild | ES_READONLY | ES_AUTOHSCROLL;
constexpr DWORD kBox = WS_EX_CLIENTEDGE;
// 8.25 pt in hundredths of a point, so the height needs no floating point.
constexpr int kFontHundredthsOfPoint = 825;
constexpr int kHundredthsOfPointPerInch = 7200;

}  // namespace

const Placement kControls[] = {
    {ids::kPromptFirst + 0, L"STATIC", L"File", kLabel, 0, 150, 240, 330, 225},
    {ids::kFileName, L"EDIT", L"", kChild | WS_TABSTOP | ES_AUTOHSCROLL, kBox, 675, 195, 4680, 300},
    {ids::kPromptFirst + 3, L"STATIC", L"Type", kLabel, 0, 150, 745, 420, 225},
    {ids::kInfoFirst + 0, L"EDIT", L"", kInfoBox | ES_LEFT, kBox, 675, 705, 3015, 300},
    // SS_NOTIFY: the label's double-click shows the utility's own version.
    // The version labels and "Example file" are wider than the bitmap font of 96 DPI needed:
    // scaled fonts are relatively wider, and the own-version label reads "File Check version".
    {ids::kPromptFirst + 1, L"STATIC", L"Program version", kLabel | SS_NOTIFY, 0, 150, 1260, 1530, 225},
    {ids::kInfoFirst + 1, L"EDIT", L"", kInfoBox | ES_CENTER, kBox, 1710, 1215, 765, 300},
    {ids::kPromptFirst + 2, L"STATIC", L"Data file version", kLabel, 0, 150, 1755, 1530, 225},
    {ids::kInfoFirst + 2, L"EDIT", L"", kInfoBox | ES_CENTER, kBox, 1710, 1725, 765, 300},
    {ids::kPromptFirst + 4, L"STATIC", L"Example file", kLabel, 0, 2565, 1770, 1080, 225},
    // Not an auto check box: a click must never change what the box shows.
    {ids::kExample, L"BUTTON", L"", kChild | WS_DISABLED | BS_CHECKBOX | BS_LEFTTEXT | BS_RIGHTBUTTON, 0, 3705, 1770, 225, 225},
    {ids::kOpen, L"BUTTON", L"Open", kChild | WS_TABSTOP | WS_DISABLED | BS_PUSHBUTTON, 0, 4200, 1140, 1140, 360},
    {ids::kBrowse, L"BUTTON", L"Browse", kChild | WS_TABSTOP | BS_PUSHBUTTON, 0, 4200, 1650, 1140, 360},
};
const int kControlCount = static_cast<int>(sizeof kControls / sizeof kControls[0]);

int FontHeight(UINT dpi) {
  return -::MulDiv(kFontHundredthsOfPoint, static_cast<int>(dpi), kHundredthsOfPointPerInch);
}

}  // namespace pkrverchk::layout
