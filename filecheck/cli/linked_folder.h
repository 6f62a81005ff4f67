// Whether a folder met during a walk is only a link to a folder elsewhere.
#pragma once

#include <filesystem>

namespace pkrverchk {

// Symbolic links everywhere; on Windows also junctions and every other reparse point, which the
// MinGW standard library reports as plain folders.
bool IsLinkedFolder(const std::filesystem::directory_entry& entry);

}  // namespace pkrverchk
