// The model keeps its texts as UTF-16 code units of its own type; the windows take wchar_t, which
// is the same 16-bit unit on Windows, so the conversion only copies.
#pragma once

#include <string>

#include "text_compare.h"

static_assert(sizeof(wchar_t) == sizeof(char16_t), "the program's text is UTF-16");

inline std::wstring ToWide(vorlix::cfg::TextView text) {
  return {reinterpret_cast<const wchar_t*>(text.data()), text.size()};
}

inline vorlix::cfg::Text ToModelText(const std::wstring& text) {
  return {reinterpret_cast<const char16_t*>(text.data()), text.size()};
}
