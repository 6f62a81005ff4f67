// The framework's GDI objects: each owns its handle and deletes it with itself.
#pragma once

#include <windows.h>

#include "unique_handle.h"

template <class Handle>
class CGdiObjectOf {
 public:
  Handle GetSafeHandle() const { return static_cast<Handle>(m_object.get()); }
  operator Handle() const { return GetSafeHandle(); }
  explicit operator bool() const { return static_cast<bool>(m_object); }
  void DeleteObject() { m_object.reset(); }

 protected:
  BOOL Own(HGDIOBJ object) {
    m_object.reset(object);
    return object != nullptr;
  }

 private:
  vorlix::win::UniqueGdiObject m_object;
};

class CFont : public CGdiObjectOf<HFONT> {
 public:
  BOOL CreateFontIndirect(const LOGFONTW* font) { return Own(::CreateFontIndirectW(font)); }
};

class CPen : public CGdiObjectOf<HPEN> {
 public:
  CPen() = default;
  CPen(int style, int width, COLORREF color) { CreatePen(style, width, color); }
  BOOL CreatePen(int style, int width, COLORREF color) { return Own(::CreatePen(style, width, color)); }
};

class CBrush : public CGdiObjectOf<HBRUSH> {
 public:
  CBrush() = default;
  explicit CBrush(COLORREF color) { CreateSolidBrush(color); }
  BOOL CreateSolidBrush(COLORREF color) { return Own(::CreateSolidBrush(color)); }
};
