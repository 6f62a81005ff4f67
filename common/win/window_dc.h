// Owners of a window's device context, of its saved state and of an object selected into one.
// Unlike the handles of unique_handle.h a device context is given back rather than destroyed, and
// ReleaseDC needs the window it came from, so the owner remembers both.
#pragma once

#include <windows.h>

#include <utility>

namespace vorlix::win {

// GetDC's answer for a window (null: the screen), released to that window.
class WindowDC {
 public:
  explicit WindowDC(HWND window) noexcept : window_(window), dc_(::GetDC(window)) {}
  // GetWindowDC's answer: the whole window, frame and caption included.
  static WindowDC WholeWindow(HWND window) noexcept { return WindowDC(window, ::GetWindowDC(window)); }
  WindowDC(const WindowDC&) = delete;
  WindowDC& operator=(const WindowDC&) = delete;
  WindowDC(WindowDC&& other) noexcept
      : window_(std::exchange(other.window_, nullptr)), dc_(std::exchange(other.dc_, nullptr)) {}
  WindowDC& operator=(WindowDC&&) = delete;
  ~WindowDC() {
    if (dc_ != nullptr) ::ReleaseDC(window_, dc_);
  }

  HDC get() const noexcept { return dc_; }
  explicit operator bool() const noexcept { return dc_ != nullptr; }

 private:
  WindowDC(HWND window, HDC dc) noexcept : window_(window), dc_(dc) {}

  HWND window_;
  HDC dc_;
};

// The device context's state (mix mode, selected objects) saved now and restored at the end.
class SavedDCState {
 public:
  explicit SavedDCState(HDC dc) noexcept : dc_(dc), saved_(dc != nullptr ? ::SaveDC(dc) : 0) {}
  SavedDCState(const SavedDCState&) = delete;
  SavedDCState& operator=(const SavedDCState&) = delete;
  ~SavedDCState() {
    if (saved_ != 0) ::RestoreDC(dc_, saved_);
  }

 private:
  HDC dc_;
  int saved_;
};

// An object selected into a device context; the object it replaced is put back at the end. A null
// object selects nothing.
class SelectedObject {
 public:
  SelectedObject(HDC dc, HGDIOBJ object) noexcept
      : dc_(dc), previous_(dc != nullptr && object != nullptr ? ::SelectObject(dc, object) : nullptr) {}
  SelectedObject(const SelectedObject&) = delete;
  SelectedObject& operator=(const SelectedObject&) = delete;
  ~SelectedObject() {
    if (previous_ != nullptr && previous_ != HGDI_ERROR) ::SelectObject(dc_, previous_);
  }

 private:
  HDC dc_;
  HGDIOBJ previous_;
};

}  // namespace vorlix::win
