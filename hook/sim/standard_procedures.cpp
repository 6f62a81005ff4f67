#include "standard_procedures.h"

#include "simulated_desktop.h"

namespace vorlix::hook::sim {

LResult DefaultProc(Window, std::uint32_t, WParam, LParam) { return 0; }

LResult EditProc(Window w, std::uint32_t message, WParam wParam, LParam lParam) {
  if (message == platform::kWmGetDlgCode) return kEditDlgCode;
  if (message == kEmSetSel) {
    WindowState& state = SimulatedDesktop::Current().windows.State(w);
    state.selectionStart = static_cast<std::int32_t>(wParam);
    state.selectionEnd = static_cast<std::int32_t>(lParam);
  }
  return 0;
}

LResult DialogProc(Window, std::uint32_t message, WParam wParam, LParam lParam) {
  if (message != platform::kWmNextDlgCtl || lParam == 0) return 0;
  SimulatedDesktop& desk = SimulatedDesktop::Current();
  const auto control = reinterpret_cast<Window>(wParam);
  const LResult code = desk.windows.Deliver(control, platform::kWmGetDlgCode, 0, 0);
  if (code & platform::kDlgcHasSetSel) desk.windows.Deliver(control, kEmSetSel, 0, -1);
  desk.input.SetFocus(control);
  return 0;
}

}  // namespace vorlix::hook::sim
