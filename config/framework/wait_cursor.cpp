#include "wait_cursor.h"

namespace {

// One user-interface thread: plain counters suffice.
int g_waitCount = 0;
HCURSOR g_savedCursor = nullptr;

HCURSOR WaitCursor() { return ::LoadCursorW(nullptr, IDC_WAIT); }

}  // namespace

CWaitCursor::CWaitCursor() {
  if (g_waitCount++ == 0) g_savedCursor = ::SetCursor(WaitCursor());
}

CWaitCursor::~CWaitCursor() {
  if (--g_waitCount == 0) {
    ::SetCursor(g_savedCursor != nullptr ? g_savedCursor : ::LoadCursorW(nullptr, IDC_ARROW));
    g_savedCursor = nullptr;
  }
}

void CWaitCursor::Restore() {
  if (g_waitCount > 0) ::SetCursor(WaitCursor());
}

bool CWaitCursor::IsShowing() { return g_waitCount > 0; }
