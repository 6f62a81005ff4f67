// Message maps: each window class keeps a constant table that binds window messages, commands,
// notifications and reflected notifications to its own On... handlers, with typed signatures:
//
//   const MessageMapEntry CMySheet::kMessageMap[] = {
//       OnMessage<&CMySheet::OnSettingsReload>(WM_SETTINGS_RELOAD),
//       OnCommand<&CMySheet::OnOK>(IDOK),
//       OnNotify<&CMySheet::OnItemChanged>(IDC_LIST, LVN_ITEMCHANGED),
//   };
//
// A class answers from its table in its OnWndMsg override and hands everything else to its base
// class, so one virtual function per class replaces one per message.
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

// LRESULT Handler(WPARAM, LPARAM): a message the parent reflects whole, such as WM_CTLCOLORSTATIC.
template <auto Handler>
constexpr MessageMapEntry OnReflectedMessage(UINT message) {
  return OnMessage<Handler>(WM_REFLECT_BASE + message);
}
