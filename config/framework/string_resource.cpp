#include "string_resource.h"

#include "exception.h"
#include "framework_ids.h"

namespace {

// The text of string `id`, empty when the table has none.
std::wstring TableText(UINT id) {
  // With a zero buffer size LoadStringW hands out a pointer into the resource itself, so texts of
  // any length load without a guessed buffer.
  const wchar_t* text = nullptr;
  const int length = ::LoadStringW(AfxGetResourceHandle(), id, reinterpret_cast<LPWSTR>(&text), 0);
  return length > 0 && text != nullptr ? std::wstring(text, static_cast<std::size_t>(length)) : std::wstring();
}

}  // namespace

HINSTANCE AfxGetResourceHandle() { return ::GetModuleHandleW(nullptr); }

std::wstring LoadResourceString(UINT id) {
  std::wstring text = TableText(id);
  if (!text.empty()) return text;
  std::wstring missing = TableText(AFX_IDP_NO_STRING);
  // A table without even this text still gets a report that names the string.
  if (missing.empty()) missing = L"The program's resources have no string %1.";
  throw CResourceException(FormatText(std::move(missing), {std::to_wstring(id)}));
}

std::wstring FormatText(std::wstring pattern, std::initializer_list<std::wstring> arguments) {
  std::wstring result;
  result.reserve(pattern.size());
  for (std::size_t at = 0; at < pattern.size(); ++at) {
    const wchar_t next = at + 1 < pattern.size() ? pattern[at + 1] : L'\0';
    const std::size_t number = next >= L'1' && next <= L'9' ? static_cast<std::size_t>(next - L'1') : arguments.size();
    if (pattern[at] == L'%' && number < arguments.size()) {
      result += arguments.begin()[number];
      ++at;
    } else {
      result += pattern[at];
    }
  }
  return result;
}

std::wstring FormatResourceString(UINT id, std::initializer_list<std::wstring> arguments) {
  return FormatText(LoadResourceString(id), arguments);
}
