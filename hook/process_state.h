// Data the library keeps per process from its attach to its detach.
#pragma once

#include <cstdint>

namespace vorlix::hook {

// GetCurrentProcessId at attach: the installer test and the foreground rule compare with it.
extern std::uint32_t ownProcessId;

}  // namespace vorlix::hook
