// The window finder: while a pick runs, the window under the cursor is outlined on the screen and
// can be named by its class, optionally qualified with the program that owns it. The dialog that
// owns the finder holds the mouse capture for the length of the pick.
#pragma once

#include <windows.h>

#include <functional>

#include "cstring.h"
#include "gdi_objects.h"

class CWnd;

class CWindowFinder {
 public:
  explicit CWindowFinder(CWnd* owner);
  CWindowFinder(const CWindowFinder&) = delete;
  CWindowFinder& operator=(const CWindowFinder&) = delete;

  // Starts a pick: the owner takes the capture and shows the pick cursor.
  void Begin();
  // Follows the cursor; false when no pick is running.
  bool Track();
  // Moves the outline to another window (or to none).
  void SetTarget(HWND window);
  // Stops a pick and erases the outline; false when none was running.
  bool End();
  // Draws the outline of `window`, or erases it when it is drawn: both are the same inversion.
  void InvertFrame(HWND window) const;
  // The class name of the target; with shift, qualified by its program's file name, with ctrl by
  // its full path. Empty without a target.
  CString GetTargetName(bool shift, bool ctrl) const;

  CWnd* m_pOwner;
  int m_nFrameWidth;
  CPen m_pen;
  CBrush m_brush;
  bool m_bActive;
  HWND m_hWndTarget;
};

// The deepest window under a point in screen coordinates, hidden and disabled children included
// as far as RealChildWindowFromPoint sees them; nullptr over no window.
HWND WindowFromScreenPoint(POINT point);
// Descends from `window` to its deepest child under the screen point.
HWND DeepestChildFromPoint(HWND window, POINT point);
// The main module of `process`: its full path or its file name. False (and an empty name) when it
// cannot be read. The handle needs no more than PROCESS_QUERY_LIMITED_INFORMATION.
bool GetProcessModuleName(HANDLE process, bool fullPath, CString& name);

// Tests see every window whose outline is inverted, in order.
using InvertFrameObserver = std::function<void(HWND window)>;
void SetInvertFrameObserverForTesting(InvertFrameObserver observer);
