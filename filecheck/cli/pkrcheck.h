// The pkrcheck command: checks the files and folders it is given (folders are walked), prints one
// line per file, and never stops at a bad one. Exit code 0 when every file could be checked,
// 1 when some could not, 2 for a command line it does not understand, 3 when its output could not
// be written (a full disk, a reader that went away).
#pragma once

#include <filesystem>
#include <ostream>
#include <vector>

#include "file_access.h"
#include "regional_settings.h"

namespace pkrverchk {

inline constexpr int kExitAllChecked = 0;
inline constexpr int kExitSomeUnreadable = 1;
inline constexpr int kExitUsage = 2;
inline constexpr int kExitOutputFailed = 3;

int RunPkrcheck(const std::vector<std::filesystem::path>& arguments, std::ostream& out, std::ostream& err,
                const RegionalSettings& regional, FileSystem& files = RealFileSystem());

}  // namespace pkrverchk
