// CClientDC: the device context of a window's client area, given back to that window at the end.
#pragma once

#include <windows.h>

class CClientDC {
 public:
  explicit CClientDC(HWND window) : m_hWnd(window), m_hDC(::GetDC(window)) {}
  CClientDC(const CClientDC&) = delete;
  CClientDC& operator=(const CClientDC&) = delete;
  ~CClientDC() {
    if (m_hDC != nullptr) ::ReleaseDC(m_hWnd, m_hDC);
  }
  HDC GetSafeHdc() const { return m_hDC; }

 private:
  HWND m_hWnd;
  HDC m_hDC;
};
