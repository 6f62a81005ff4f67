// The hourglass for the length of a scope. Nested wait cursors share one: the arrow comes back
// when the outermost one ends, also when the scope is left by an error.
#pragma once

#include <windows.h>

class CWaitCursor {
 public:
  CWaitCursor();
  CWaitCursor(const CWaitCursor&) = delete;
  CWaitCursor& operator=(const CWaitCursor&) = delete;
  ~CWaitCursor();

  // Shows the wait cursor again, after something (a message box) has changed the cursor.
  static void Restore();
  static bool IsShowing();
};
