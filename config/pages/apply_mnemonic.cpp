#include "apply_mnemonic.h"

#include <algorithm>

std::wstring MoveMnemonicToY(std::wstring text) {
  text.erase(std::remove(text.begin(), text.end(), L'&'), text.end());
  if (const std::size_t at = text.find_first_of(L"Yy"); at != std::wstring::npos) text.insert(at, 1, L'&');
  return text;
}
