#include "pkrcheck.h"

#include <algorithm>
#include <functional>
#include <string_view>
#include <system_error>

#include "check_report.h"
#include "failure_report.h"
#include "identify_package_file.h"
#include "linked_folder.h"

namespace pkrverchk {
namespace {

constexpr std::string_view kJsonOption = "--json";
constexpr std::string_view kHelpOption = "--help";
constexpr std::string_view kEndOfOptions = "--";
constexpr char kOptionMark = '-';

constexpr char kUsage[] =
    "usage: pkrcheck [--json] FILE-OR-FOLDER...\n"
    "Identifies XPS Peakmere package files; folders are checked with everything below them.\n"
    "Each line: path, type, program version, data-file version, example file, open action.\n";

struct Options {
  bool json = false;
  bool help = false;
  std::vector<std::filesystem::path> inputs;
};

// Compared in the platform's own characters: a Windows argument need not convert to UTF-8.
bool IsText(const std::filesystem::path& argument, std::string_view text) {
  const std::filesystem::path::string_type& native = argument.native();
  return std::equal(native.begin(), native.end(), text.begin(), text.end(),
                    [](auto unit, char c) { return unit == static_cast<std::filesystem::path::value_type>(c); });
}

std::optional<Options> ParseArguments(const std::vector<std::filesystem::path>& arguments) {
  Options options;
  bool optionsEnded = false;
  for (const std::filesystem::path& argument : arguments) {
    const std::filesystem::path::string_type& text = argument.native();
    if (!optionsEnded && IsText(argument, kEndOfOptions)) {
      optionsEnded = true;
    } else if (!optionsEnded && IsText(argument, kJsonOption)) {
      options.json = true;
    } else if (!optionsEnded && IsText(argument, kHelpOption)) {
      options.help = true;
    } else if (!optionsEnded && text.size() > 1 && text.front() == kOptionMark) {
      return std::nullopt;
    } else {
      options.inputs.push_back(argument);
    }
  }
  return options;
}

class Checker {
 public:
  Checker(bool json, std::ostream& out, const RegionalSettings& regional, FileSystem& files)
      : json_(json), out_(out), regional_(regional), files_(files) {}

  void CheckInput(const std::filesystem::path& input) {
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(input, error);
    if (!error && std::filesystem::is_directory(status)) {
      WalkFolder(input);
    } else {
      CheckFile(input);
    }
  }

  bool AllChecked() const { return allChecked_; }

 private:
  void CheckFile(const std::filesystem::path& path) {
    CheckLine line;
    line.path = path;
    line.result = IdentifyPackageFile(path, regional_, files_);
    if (line.result.failure != CheckFailure::None) line.failure = DescribeFailure(line.result.failure);
    Print(line);
  }

  // Sorted, so that the same folder always prints the same way. Linked folders are not entered:
  // a link back to a parent would otherwise never end. Being folders, they are no bad files either.
  void WalkFolder(const std::filesystem::path& folder) {
    std::vector<std::filesystem::directory_entry> entries;
    std::error_code error;
    std::filesystem::directory_iterator it(folder, error);
    for (; !error && it != std::filesystem::directory_iterator(); it.increment(error)) entries.push_back(*it);
    if (error) {
      CheckLine line;
      line.path = folder;
      line.failure = FailureReport{kFailureFolderUnreadable, "The folder cannot be read: " + error.message()};
      Print(line);
    }
    std::sort(entries.begin(), entries.end(),
              [](const auto& a, const auto& b) { return a.path() < b.path(); });
    for (const std::filesystem::directory_entry& entry : entries) {
      std::error_code ignored;
      if (entry.is_directory(ignored)) {
        if (!IsLinkedFolder(entry)) WalkFolder(entry.path());
      } else {
        CheckFile(entry.path());
      }
    }
  }

  void Print(const CheckLine& line) {
    if (line.failure) allChecked_ = false;
    out_ << (json_ ? FormatJsonLine(line) : FormatPlainLine(line)) << '\n';
    out_.flush();
  }

  bool json_;
  std::ostream& out_;
  const RegionalSettings& regional_;
  FileSystem& files_;
  bool allChecked_ = true;
};

}  // namespace

int RunPkrcheck(const std::vector<std::filesystem::path>& arguments, std::ostream& out, std::ostream& err,
                const RegionalSettings& regional, FileSystem& files) {
  const std::optional<Options> options = ParseArguments(arguments);
  if (options && options->help) {
    out << kUsage;
    return kExitAllChecked;
  }
  if (!options || options->inputs.empty()) {
    err << kUsage;
    return kExitUsage;
  }
  Checker checker(options->json, out, regional, files);
  for (const std::filesystem::path& input : options->inputs) checker.CheckInput(input);
  return checker.AllChecked() ? kExitAllChecked : kExitSomeUnreadable;
}

}  // namespace pkrverchk
