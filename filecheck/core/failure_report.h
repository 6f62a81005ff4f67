// Our own numbering and wording of the failures the window and the console tool report.
#pragma once

#include <string>

#include "file_check_result.h"

namespace pkrverchk {

struct FailureReport {
  int number = 0;
  std::string description;
};

// The numbers follow the classic BASIC run-time numbering that users of the package know from
// its other tools.
inline constexpr int kFailureDialog = 52;               // bad file name
inline constexpr int kFailureFileNotMeasurable = 53;   // file not found
inline constexpr int kFailureReadFailed = 57;          // device I/O error
inline constexpr int kFailureProgramNotStarted = 75;   // path/file access error
inline constexpr int kFailureFolderUnreadable = 76;    // path not found

FailureReport DescribeFailure(CheckFailure failure);

}  // namespace pkrverchk
