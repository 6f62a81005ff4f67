// Simulated window procedures of the standard classes whose answers the hook relies on: what a
// window without a procedure of its own answers, an edit control, and the dialog manager.
#pragma once

#include <cstdint>

#include "platform.h"

namespace vorlix::hook::sim {

// Messages and codes of the simulated controls.
inline constexpr std::uint32_t kEmSetSel = 0x00B1;
inline constexpr LResult kEditDlgCode = 0x0001 | 0x0080 | platform::kDlgcHasSetSel;  // arrows, chars, setsel

LResult DefaultProc(platform::Window w, std::uint32_t message, WParam wParam, LParam lParam);
// Answers WM_GETDLGCODE with DLGC_HASSETSEL and keeps its selection from EM_SETSEL.
LResult EditProc(platform::Window w, std::uint32_t message, WParam wParam, LParam lParam);
// The dialog manager's WM_NEXTDLGCTL: selects all of a control that reports DLGC_HASSETSEL, then
// focuses it.
LResult DialogProc(platform::Window w, std::uint32_t message, WParam wParam, LParam lParam);

}  // namespace vorlix::hook::sim
