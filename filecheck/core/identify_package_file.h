// Identification of one package file: what kind it is, the versions recorded in it, and whether
// it is one of the package's example files. It only reads, opens the file at most twice in turn,
// and never holds it open when it returns.
#pragma once

#include <filesystem>

#include "file_access.h"
#include "file_check_result.h"
#include "regional_settings.h"

namespace pkrverchk {

FileCheckResult IdentifyPackageFile(const std::filesystem::path& path, const RegionalSettings& regional,
                                    FileSystem& files = RealFileSystem());

}  // namespace pkrverchk
