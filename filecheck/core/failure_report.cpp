/*
 * Gives each failure kind a number and an English sentence; None falls through to a default report
 * with number 0 and no text.
 */
#include "failure_report.h"

namespace pkrverchk {

FailureReport DescribeFailure(CheckFailure failure) {
  switch (failure) {
    case CheckFailure::FileNotMeasurable:
      return {kFailureFileNotMeasurable, "File not found, or the name is not that of a file"};
    case CheckFailure::ReadFailed:
      return {kFailureReadFailed, "The file cannot be opened or read"};
    case CheckFailure::None:
      break;
  }
  return {};
}

}  // namespace pkrverchk
