// Message maps: each window class keeps a constant table that binds window messages, commands,
// notifications and reflected notifications to its own On... handlers, with typed signatures:
//
//   const MessageMapEntry CMySheet::kMessageMap[] = {
//       OnSignal<&CMySheet::OnSettingsReload>(WM_SETTINGS_RELOAD),
//       OnCommand<&CMySheet::OnOK>(IDOK),
//       OnNotify<&CMySheet::OnItemChanged>(IDC_LIST, LVN_ITEMCHANGED),
//       OnWmDpiChanged<&CMySheet::OnDpiChanged>(),
//   };
//
// A class answers from its table in its OnWndMsg override and hands everything else to its base
// class, so one virtual function per class replaces one per message. Each message the program
// handles has an entry of its own shape below, which unpacks the parameters; OnMessage, which
// hands them on raw, is for the framework's own tests.
#pragma once

#include <windows.h>

#include <span>

class CWnd;

// A control's own notifications come back to it at this offset when its parent reflects them.
inline constexpr UINT WM_REFLECT_BASE = 0xBC00;

struct MessageMapEntry {
  UINT message;  // WM_COMMAND or WM_NOTIFY for commands and notifications; reflected ones add WM_REFLECT_BASE
  UINT id;       // control id of a command or notification (not used for reflected ones)
  UINT code;     // notification code
  bool matchId;
  bool (*invoke)(CWnd& self, WPARAM wParam, LPARAM lParam, LRESULT& result);
};

// Runs the first entry of `map` that matches the message; false when none does.
bool DispatchMessageMap(std::span<const MessageMapEntry> map, CWnd& self, UINT message, WPARAM wParam,
                        LPARAM lParam, LRESULT& result);

namespace message_map_detail {
template <class>
struct MemberOf;
template <class C, class R, class... A>
struct MemberOf<R (C::*)(A...)> {
  using type = C;
};
template <auto Handler>
using Owner = typename MemberOf<decltype(Handler)>::type;
}  // namespace message_map_detail

// LRESULT Handler(WPARAM, LPARAM): any window message.
template <auto Handler>
constexpr MessageMapEntry OnMessage(UINT message) {
  using T = message_map_detail::Owner<Handler>;
  return {message, 0, 0, false, [](CWnd& self, WPARAM w, LPARAM l, LRESULT& r) {
            r = (static_cast<T&>(self).*Handler)(w, l);
            return true;
          }};
}

// void Handler(): WM_COMMAND from control or command `id` with notification `code`.
template <auto Handler>
constexpr MessageMapEntry OnCommand(UINT id, UINT code = BN_CLICKED) {
  using T = message_map_detail::Owner<Handler>;
  return {WM_COMMAND, id, code, true, [](CWnd& self, WPARAM, LPARAM, LRESULT& r) {
            (static_cast<T&>(self).*Handler)();
            r = 0;
            return true;
          }};
}

// void Handler(NMHDR*, LRESULT*): WM_NOTIFY from control `id` with code `code`.
template <auto Handler>
constexpr MessageMapEntry OnNotify(UINT id, UINT code) {
  using T = message_map_detail::Owner<Handler>;
  return {WM_NOTIFY, id, code, true, [](CWnd& self, WPARAM, LPARAM l, LRESULT& r) {
            r = 0;
            (static_cast<T&>(self).*Handler)(reinterpret_cast<NMHDR*>(l), &r);
            return true;
          }};
}

// void Handler(): the control's own WM_COMMAND notification `code`, reflected by its parent.
template <auto Handler>
constexpr MessageMapEntry OnReflectedCommand(UINT code) {
  using T = message_map_detail::Owner<Handler>;
  return {WM_REFLECT_BASE + WM_COMMAND, 0, code, false, [](CWnd& self, WPARAM, LPARAM, LRESULT& r) {
            (static_cast<T&>(self).*Handler)();
            r = 0;
            return true;
          }};
}

// void Handler(NMHDR*, LRESULT*): the control's own WM_NOTIFY code `code`, reflected by its parent.
template <auto Handler>
constexpr MessageMapEntry OnReflectedNotify(UINT code) {
  using T = message_map_detail::Owner<Handler>;
  return {WM_REFLECT_BASE + WM_NOTIFY, 0, code, false, [](CWnd& self, WPARAM, LPARAM l, LRESULT& r) {
            r = 0;
            (static_cast<T&>(self).*Handler)(reinterpret_cast<NMHDR*>(l), &r);
            return true;
          }};
}

// LRESULT Handler(WPARAM, LPARAM): a message the parent reflects whole.
template <auto Handler>
constexpr MessageMapEntry OnReflectedMessage(UINT message) {
  return OnMessage<Handler>(WM_REFLECT_BASE + message);
}

// Typed shapes of the messages the program handles, so no handler unpacks parameters by hand.

// LRESULT Handler(): a message whose parameters carry nothing (private notifications, PSM_APPLY).
template <auto Handler>
constexpr MessageMapEntry OnSignal(UINT message) {
  using T = message_map_detail::Owner<Handler>;
  return {message, 0, 0, false, [](CWnd& self, WPARAM, LPARAM, LRESULT& r) {
            r = (static_cast<T&>(self).*Handler)();
            return true;
          }};
}

// void Handler(): WM_CLOSE.
template <auto Handler>
constexpr MessageMapEntry OnWmClose() {
  using T = message_map_detail::Owner<Handler>;
  return {WM_CLOSE, 0, 0, false, [](CWnd& self, WPARAM, LPARAM, LRESULT& r) {
            (static_cast<T&>(self).*Handler)();
            r = 0;
            return true;
          }};
}

// void Handler(UINT commandId, LPARAM cursorPosition): WM_SYSCOMMAND.
template <auto Handler>
constexpr MessageMapEntry OnWmSysCommand() {
  using T = message_map_detail::Owner<Handler>;
  return {WM_SYSCOMMAND, 0, 0, false, [](CWnd& self, WPARAM w, LPARAM l, LRESULT& r) {
            (static_cast<T&>(self).*Handler)(static_cast<UINT>(w), l);
            r = 0;
            return true;
          }};
}

// BOOL Handler(): WM_QUERYENDSESSION; FALSE refuses the end of the session.
template <auto Handler>
constexpr MessageMapEntry OnWmQueryEndSession() {
  using T = message_map_detail::Owner<Handler>;
  return {WM_QUERYENDSESSION, 0, 0, false, [](CWnd& self, WPARAM, LPARAM, LRESULT& r) {
            r = (static_cast<T&>(self).*Handler)();
            return true;
          }};
}

// BOOL Handler(HELPINFO*): WM_HELP (F1, or a control picked with the caption's help button).
template <auto Handler>
constexpr MessageMapEntry OnWmHelp() {
  using T = message_map_detail::Owner<Handler>;
  return {WM_HELP, 0, 0, false, [](CWnd& self, WPARAM, LPARAM l, LRESULT& r) {
            r = (static_cast<T&>(self).*Handler)(reinterpret_cast<HELPINFO*>(l));
            return true;
          }};
}

// BOOL Handler(HWND window, UINT hitTest, UINT mouseMessage): WM_SETCURSOR; FALSE lets the
// default processing choose the cursor.
template <auto Handler>
constexpr MessageMapEntry OnWmSetCursor() {
  using T = message_map_detail::Owner<Handler>;
  return {WM_SETCURSOR, 0, 0, false, [](CWnd& self, WPARAM w, LPARAM l, LRESULT& r) {
            r = (static_cast<T&>(self).*Handler)(reinterpret_cast<HWND>(w), LOWORD(l), HIWORD(l));
            return true;
          }};
}

// HBRUSH Handler(HDC): the control's WM_CTLCOLOR<kind> message, reflected by its parent; the
// brush paints the control's background.
template <auto Handler>
constexpr MessageMapEntry OnReflectedCtlColor(UINT ctlColorMessage) {
  using T = message_map_detail::Owner<Handler>;
  return {WM_REFLECT_BASE + ctlColorMessage, 0, 0, false, [](CWnd& self, WPARAM w, LPARAM, LRESULT& r) {
            r = reinterpret_cast<LRESULT>((static_cast<T&>(self).*Handler)(reinterpret_cast<HDC>(w)));
            return true;
          }};
}

// Mouse messages of a window that holds the capture: void Handler(UINT keyFlags, POINT client).
template <auto Handler>
constexpr MessageMapEntry OnMouse(UINT message) {
  using T = message_map_detail::Owner<Handler>;
  return {message, 0, 0, false, [](CWnd& self, WPARAM w, LPARAM l, LRESULT& r) {
            const POINT point{static_cast<short>(LOWORD(l)), static_cast<short>(HIWORD(l))};
            (static_cast<T&>(self).*Handler)(static_cast<UINT>(w), point);
            r = 0;
            return true;
          }};
}

// void Handler(UINT dpi, const RECT* suggested): WM_DPICHANGED, with the new scale (both halves of
// wParam hold it) and the window rectangle the system suggests at that scale.
template <auto Handler>
constexpr MessageMapEntry OnWmDpiChanged() {
  using T = message_map_detail::Owner<Handler>;
  return {WM_DPICHANGED, 0, 0, false, [](CWnd& self, WPARAM w, LPARAM l, LRESULT& r) {
            (static_cast<T&>(self).*Handler)(LOWORD(w), reinterpret_cast<const RECT*>(l));
            r = 0;
            return true;
          }};
}

// void Handler(UINT_PTR timerId): WM_TIMER of a timer set on the window.
template <auto Handler>
constexpr MessageMapEntry OnWmTimer() {
  using T = message_map_detail::Owner<Handler>;
  return {WM_TIMER, 0, 0, false, [](CWnd& self, WPARAM w, LPARAM, LRESULT& r) {
            (static_cast<T&>(self).*Handler)(static_cast<UINT_PTR>(w));
            r = 0;
            return true;
          }};
}

// void Handler(HFONT font, BOOL redraw): WM_SETFONT.
template <auto Handler>
constexpr MessageMapEntry OnWmSetFont() {
  using T = message_map_detail::Owner<Handler>;
  return {WM_SETFONT, 0, 0, false, [](CWnd& self, WPARAM w, LPARAM l, LRESULT& r) {
            (static_cast<T&>(self).*Handler)(reinterpret_cast<HFONT>(w), LOWORD(l) != 0 ? TRUE : FALSE);
            r = 0;
            return true;
          }};
}

// void Handler(HWND newCapture): WM_CAPTURECHANGED.
template <auto Handler>
constexpr MessageMapEntry OnWmCaptureChanged() {
  using T = message_map_detail::Owner<Handler>;
  return {WM_CAPTURECHANGED, 0, 0, false, [](CWnd& self, WPARAM, LPARAM l, LRESULT& r) {
            (static_cast<T&>(self).*Handler)(reinterpret_cast<HWND>(l));
            r = 0;
            return true;
          }};
}
