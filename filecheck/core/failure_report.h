// Our own numbering and wording of the failures the window and the console tool report.
#pragma once

#include <string>

#include "file_check_result.h"

namespace pkrverchk {

struct FailureReport {
  int number = 0;
  std::string description;
};

inline constexpr int kFailureFileNotMeasurable = 53;
inline constexpr int kFailureReadFailed = 57;
inline constexpr int kFailureProgramNotStarted = 75;
inline constexpr int kFailureDialog = 32755;

FailureReport DescribeFailure(CheckFailure failure);

}  // namespace pkrverchk
