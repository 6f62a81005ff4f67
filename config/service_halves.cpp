#include "service_halves.h"

#include <windows.h>

#include "hook_library.h"
#include "unique_handle.h"

namespace {

namespace exports = vorlix::hook::exports;

bool CompanionIsInstalled() {
  return ::GetFileAttributesW(vorlix::hook::CompanionServicePath().c_str()) != INVALID_FILE_ATTRIBUTES;
}

// The companion keeps its quit event open exactly as long as it runs.
bool CompanionRuns() {
  return static_cast<bool>(vorlix::win::UniqueEvent(::OpenEventW(SYNCHRONIZE, FALSE, exports::kCompanionQuitEventName)));
}

}  // namespace

bool OnlyThe64BitHalfRuns() { return exports::kIs64BitRole && CompanionIsInstalled() && !CompanionRuns(); }
