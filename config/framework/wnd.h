// CWnd: the framework's window object. It borrows its window handle; the window kinds that derive
// from it (dialogs, property pages, the property sheet, subclassed controls) each have their own
// dispatch procedure, which finds the object through a window property and calls OnWndMsg.
#pragma once

#include <windows.h>

#include <string>

#include "message_map.h"

class CWnd {
 public:
  CWnd() = default;
  CWnd(const CWnd&) = delete;
  CWnd& operator=(const CWnd&) = delete;
  virtual ~CWnd();

  HWND m_hWnd = nullptr;

  HWND GetSafeHwnd() const { return m_hWnd; }
  HWND GetDlgItem(int id) const { return ::GetDlgItem(m_hWnd, id); }
  HWND GetParent() const { return ::GetParent(m_hWnd); }
  int GetDlgCtrlID() const { return ::GetDlgCtrlID(m_hWnd); }
  LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const {
    return ::SendMessageW(m_hWnd, message, wParam, lParam);
  }
  BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const {
    return ::PostMessageW(m_hWnd, message, wParam, lParam);
  }
  std::wstring GetWindowText() const;
  void SetWindowText(const std::wstring& text) const { ::SetWindowTextW(m_hWnd, text.c_str()); }
  BOOL EnableWindow(BOOL enable = TRUE) const { return ::EnableWindow(m_hWnd, enable); }
  BOOL IsWindowEnabled() const { return ::IsWindowEnabled(m_hWnd); }
  BOOL ShowWindow(int command) const { return ::ShowWindow(m_hWnd, command); }
  // Change the (extended) style; with swpFlags the frame is also recomputed so the change shows.
  BOOL ModifyStyleEx(DWORD remove, DWORD add, UINT swpFlags = 0) const;
  BOOL ModifyStyle(DWORD remove, DWORD add, UINT swpFlags = 0) const;

  // The framework object of a window, when the window belongs to one.
  static CWnd* FromHandlePermanent(HWND window);

  // Binds the object to an existing window (a dialog's control) and routes its messages through
  // this object's message map from now on. Returns FALSE when the object is already bound.
  BOOL SubclassWindow(HWND window);
  BOOL SubclassDlgItem(UINT id, const CWnd& parent) { return SubclassWindow(::GetDlgItem(parent.m_hWnd, id)); }

  // The message handling of this class: handlers of its map, then its base class. Returns false
  // for messages it leaves to the window's default processing.
  virtual bool OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
  // A reflected notification from the parent: the control answers it from its own map.
  bool OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
  // Keyboard and other input of a message loop, before it is dispatched; TRUE consumes it.
  virtual BOOL PreTranslateMessage(MSG* msg);
  // Help context of the window (for the help command), 0 for none.
  virtual DWORD GetHelpContext() const { return 0; }

  // The default processing of the message being handled. Windows with a window procedure of their
  // own (the sheet, subclassed controls) run it at once; dialogs and pages run it after the
  // handler returns, since a dialog procedure can only ask the dialog manager for it.
  LRESULT Default();

  // The one routing step that every dispatch procedure calls: reflects notifications to the
  // controls that sent them, keeps the wait cursor, asks the object's message map, and offers a
  // command that no window handled (a menu or accelerator command) to the application.
  static bool RouteMessage(CWnd& self, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

 protected:
  virtual void PreSubclassWindow() {}

  // Stores the object in the window and clears it at the window's end.
  void AttachToWindow(HWND window);
  void DetachFromWindow();

  // The dispatch procedure of subclassed windows (controls and the property sheet).
  static LRESULT CALLBACK SubclassedWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept;
  void InstallSubclass();

  WNDPROC m_pfnSuper = nullptr;  // the window procedure replaced by the subclass

  struct CurrentMessage {
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
  };
  CurrentMessage m_current;
  bool m_bDefaultRequested = false;  // a dialog handler asked for Default()

  friend class MessageScope;
};

// Remembers the message being handled (for Default()) for the length of one dispatch, so nested
// messages sent by a handler restore the outer one.
class MessageScope {
 public:
  MessageScope(CWnd& window, UINT message, WPARAM wParam, LPARAM lParam);
  MessageScope(const MessageScope&) = delete;
  MessageScope& operator=(const MessageScope&) = delete;
  ~MessageScope();
  bool DefaultRequested() const { return m_window.m_bDefaultRequested; }

 private:
  CWnd& m_window;
  CWnd::CurrentMessage m_saved;
  bool m_bSavedDefault;
};
