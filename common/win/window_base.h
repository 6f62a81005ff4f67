// The base of a top-level window of a class of its own, tied to one C++ object, as the file
// check's window is: the one window procedure of such windows. It ties the object to its window at
// WM_NCCREATE and lets go at WM_NCDESTROY, hands every message in between to the object, and is
// the only place that catches, so that no exception unwinds through the system's frames. (The
// configuration program's windows are dialogs and controls of its framework, whose CWnd does the
// same for them.)
//
// Derived, which makes this base a friend, provides:
//   LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam)  DefWindowProc for the rest
//   void OnFinalMessage()                              after WM_NCDESTROY: the window is gone
//   void ReportUncaught(std::exception_ptr error) noexcept   a handler failed; the message returns 0
#pragma once

#include <windows.h>

#include <exception>

#include "unique_handle.h"

namespace vorlix::win {

template <class Derived>
class WindowBase {
 public:
  WindowBase(const WindowBase&) = delete;
  WindowBase& operator=(const WindowBase&) = delete;

  HWND Handle() const noexcept { return window_.get(); }

 protected:
  WindowBase() = default;
  // Derived destroys its window in its own destructor (Destroy), while the members its handlers
  // use are still there.
  ~WindowBase() = default;

  // Registers the class with this base's procedure; a class that is registered already is used as
  // it is. The caller fills in everything but the size and the procedure.
  static bool RegisterWindowClass(WNDCLASSEXW windowClass) noexcept {
    WNDCLASSEXW existing{};
    existing.cbSize = sizeof existing;
    if (::GetClassInfoExW(windowClass.hInstance, windowClass.lpszClassName, &existing)) return true;
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = &WindowBase::WindowProcedure;
    return ::RegisterClassExW(&windowClass) != 0;
  }

  // Creates the window of a registered class for this object, which receives every message from
  // WM_NCCREATE on. False when the window could not be created.
  bool CreateOwnWindow(DWORD extendedStyle, const wchar_t* className, const wchar_t* caption, DWORD style,
                       HINSTANCE instance) noexcept {
    return ::CreateWindowExW(extendedStyle, className, caption, style, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                             CW_USEDEFAULT, nullptr, nullptr, instance, this) != nullptr;
  }

  // Destroying runs WM_NCDESTROY, which unties the object first.
  void Destroy() noexcept { window_.reset(); }

 private:
  static LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept {
    if (message == WM_NCCREATE) {
      auto* self = static_cast<WindowBase*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
      self->window_.reset(window);
      ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<WindowBase*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self == nullptr) return ::DefWindowProcW(window, message, wParam, lParam);
    Derived& derived = static_cast<Derived&>(*self);
    if (message == WM_NCDESTROY) {
      ::SetWindowLongPtrW(window, GWLP_USERDATA, 0);
      // Already being destroyed: the owner only forgets the handle.
      (void)self->window_.release();
      derived.OnFinalMessage();
      return ::DefWindowProcW(window, message, wParam, lParam);
    }
    try {
      return derived.HandleMessage(message, wParam, lParam);
    } catch (...) {
      derived.ReportUncaught(std::current_exception());
    }
    return 0;
  }

  UniqueWindow window_;
};

}  // namespace vorlix::win
