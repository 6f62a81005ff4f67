#include "tool_tips.h"

#include <commctrl.h>

#include <string>

#include "string_resource.h"

CToolTips::~CToolTips() {
  // Usually the owner, and with it the control, is gone by now; the owner check keeps a handle
  // the system has handed out again from being taken for it.
  if (m_hWnd != nullptr && ::IsWindow(m_hWnd) && ::GetWindow(m_hWnd, GW_OWNER) == m_hOwner) ::DestroyWindow(m_hWnd);
}

bool CToolTips::Create(HWND owner) {
  m_hWnd = ::CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
                             CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, owner, nullptr,
                             ::GetModuleHandleW(nullptr), nullptr);
  if (m_hWnd == nullptr) return false;
  m_hOwner = ::GetWindow(m_hWnd, GW_OWNER);
  // Long texts wrap instead of running across the screen.
  constexpr int kMaxTipWidth = 400;
  ::SendMessageW(m_hWnd, TTM_SETMAXTIPWIDTH, 0, kMaxTipWidth);
  return true;
}

void CToolTips::Add(HWND control, UINT textId) {
  if (m_hWnd == nullptr || control == nullptr) return;
  std::wstring text = LoadResourceString(textId);
  TTTOOLINFOW tool{};
  // The oldest size every version of the control takes.
  tool.cbSize = TTTOOLINFOW_V2_SIZE;
  tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  tool.hwnd = ::GetParent(control);
  tool.uId = reinterpret_cast<UINT_PTR>(control);
  // The control keeps its own copy of the text.
  tool.lpszText = text.data();
  ::SendMessageW(m_hWnd, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
}
