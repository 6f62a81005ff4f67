// One output line per checked file, plain or JSON, from an identification result.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "failure_report.h"
#include "file_check_result.h"

namespace pkrverchk {

struct CheckLine {
  std::filesystem::path path;
  FileCheckResult result;
  // Set when the file or folder could not be checked at all.
  std::optional<FailureReport> failure;
};

// Tab-separated: path, Type text, program version, data-file version, example state, open action.
// Control characters of the path, and a backslash before "x", are written \xHH.
std::string FormatPlainLine(const CheckLine& line);
// One JSON object with the same fields, "beep" (whether the check window would beep), and
// "error" null or {number, description}.
std::string FormatJsonLine(const CheckLine& line);

// A JSON string literal of UTF-8 text; bytes that are not valid UTF-8 become U+FFFD.
std::string JsonString(std::string_view utf8);

const char* ExampleStateName(ExampleState state);
const char* OpenActionName(OpenAction action);

}  // namespace pkrverchk
