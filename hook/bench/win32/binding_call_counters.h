// What the counting build of the Win32 binding records for the Windows benchmark.
#pragma once

#include <cstdint>

namespace vorlix::hook::bench {

extern std::uint64_t windowSystemCalls;  // window, input and message calls
extern std::uint64_t nameComparisons;    // lstrcmpiW
extern std::int64_t liveBlockBytes;      // the library's own heap blocks (the class lists)

}  // namespace vorlix::hook::bench
