// What a user sees of a window at the current scale: every control's text fits its control,
// measured with the control's own font, and the controls lie inside their window without covering
// one another. Used by the layout tests that run once per screen DPI.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

namespace vorlix::test {

// One line per fault among the visible children of `window`, in its client area; empty when the
// layout is sound. Group boxes and tab controls may hold other controls; nothing else may overlap.
// The controls of `cutOff` lie wholly outside the client area on purpose (a collapsed dialog).
std::vector<std::string> LayoutFaults(HWND window, const std::vector<int>& cutOff = {});

// The faults one to a line, for a test's failure message.
std::string FaultLines(const std::vector<std::string>& faults);

// The DPI that this program's windows are laid out for.
UINT ScreenDpi();
// The DPI that the program was started for (VORLIX_LAYOUT_DPI, set by scripts/wine-at-scale);
// no value when it was started without one.
std::optional<UINT> StartedScale();

}  // namespace vorlix::test
