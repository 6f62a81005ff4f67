#include "string_resource.h"

#include "exception.h"

HINSTANCE AfxGetResourceHandle() { return ::GetModuleHandleW(nullptr); }

std::wstring LoadResourceString(UINT id) {
  // With a zero buffer size LoadStringW hands out a pointer into the resource itself, so texts of
  // any length load without a guessed buffer.
  const wchar_t* text = nullptr;
  const int length = ::LoadStringW(AfxGetResourceHandle(), id, reinterpret_cast<LPWSTR>(&text), 0);
  if (length <= 0 || text == nullptr) {
    throw CResourceException(L"The program's resources have no string " + std::to_wstring(id) + L".");
  }
  return std::wstring(text, static_cast<std::size_t>(length));
}
