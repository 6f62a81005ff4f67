// The little UTF-16 text handling the hook logic needs, without allocation.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "settings_schema.h"

namespace vorlix::hook {

using schema::Char;

inline std::size_t TextLength(const Char* text) { return std::char_traits<Char>::length(text); }

// Copies count characters and terminates; the caller guarantees count < the buffer's capacity.
inline void CopyText(Char* to, const Char* from, std::size_t count) {
  std::char_traits<Char>::copy(to, from, count);
  to[count] = u'\0';
}

}  // namespace vorlix::hook
