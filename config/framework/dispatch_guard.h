// The reporting path of the message dispatch: every dispatch procedure runs its message inside
// GuardedDispatch, the one place where the program's errors are caught. The error is shown in a
// stop-icon box, the rest of the failing handler is skipped, and the message returns 0 (a command
// returns TRUE, so it counts as handled and the window does not go on to process it).
#pragma once

#include <windows.h>

#include <exception>

#include "exception.h"
#include "framework_ids.h"
#include "message_box.h"
#include "win_app.h"

namespace dispatch_guard_detail {

// Runs `work`; an error is reported and `onError` returned instead.
template <class Result, class Work>
Result RunReported(Result onError, Work&& work) noexcept {
  try {
    try {
      return work();
    } catch (const CException& e) {
      e.ReportError(MB_ICONSTOP, AFX_IDP_INTERNAL_FAILURE);
    } catch (const std::exception&) {
      // Anything else that escapes a handler (out of memory) is the framework's internal failure;
      // it must not unwind into the system's window code.
      AfxMessageBox(AFX_IDP_INTERNAL_FAILURE, MB_ICONSTOP);
    }
  } catch (...) {
    // Reporting itself failed (no string table): nothing more can be shown.
  }
  return onError;
}

}  // namespace dispatch_guard_detail

template <class Handle>
LRESULT GuardedDispatch(UINT message, Handle&& handle) noexcept {
  return dispatch_guard_detail::RunReported<LRESULT>(message == WM_COMMAND ? TRUE : 0, handle);
}

// Runs `work` as a handler runs: an error is reported in the stop-icon box and false returned, so
// that the caller can give the system an answer of its own instead of the failing handler's.
template <class Work>
bool RunReportingErrors(Work&& work) noexcept {
  return dispatch_guard_detail::RunReported<bool>(false, [&] {
    work();
    return true;
  });
}

// The program's last catch: an error while it starts (a string missing while the sheet is built)
// is reported like a handler's, and the program ends with a failure code instead of terminating.
template <class Run>
int GuardedStartup(Run&& run) noexcept {
  return dispatch_guard_detail::RunReported<int>(kExitStartupFailed, run);
}
