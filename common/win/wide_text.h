// The portable code (the settings schema, the configuration program's list model) keeps its text
// as UTF-16 code units of type char16_t; the "W" functions of the system take wchar_t, which is the
// same 16-bit unit on Windows. So the two only need a cast, or a copy for a string of the other type.
#pragma once

#include <string>
#include <string_view>

namespace vorlix::win {

static_assert(sizeof(wchar_t) == sizeof(char16_t), "the system's text is UTF-16");

inline const wchar_t* Wide(const char16_t* text) noexcept { return reinterpret_cast<const wchar_t*>(text); }
inline wchar_t* Wide(char16_t* text) noexcept { return reinterpret_cast<wchar_t*>(text); }

inline std::wstring ToWide(std::u16string_view text) { return {Wide(text.data()), text.size()}; }

inline std::u16string ToUtf16(std::wstring_view text) {
  return {reinterpret_cast<const char16_t*>(text.data()), text.size()};
}

}  // namespace vorlix::win
