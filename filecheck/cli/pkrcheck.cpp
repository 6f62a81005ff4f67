#include "pkrcheck.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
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
constexpr std::string_view kDecimalSeparatorOption = "--decimal-separator";
constexpr std::string_view kHelpOption = "--help";
constexpr std::string_view kVersionOption = "--version";
constexpr std::string_view kEndOfOptions = "--";
constexpr char kOptionMark = '-';
constexpr char kVersion[] = PKRCHECK_VERSION;

std::string Usage(const RegionalSettings& regional) {
  return "usage: pkrcheck [OPTION]... [--] FILE-OR-FOLDER...\n"
         "Identifies XPS Peakmere package files. A folder is checked with everything below it;\n"
         "folders linked from inside it (symbolic links, junctions) are not entered.\n"
         "\n"
         "  --json                   one JSON object per file instead of the plain line\n"
         "  --decimal-separator C    the decimal separator of versions stored as text (reduced data\n"
         "                           exchange files): one character, not a digit or a space;\n"
         "                           default: the user's regional setting, here \"" +
         regional.decimalSeparator +
         "\"\n"
         "  --help                   this text\n"
         "  --version                the tool's version\n"
         "  --                       every later argument is a file or folder, even one that\n"
         "                           begins with \"-\"\n"
         "\n"
         "Plain output, one line per file, fields separated by tabs: path, type, program version,\n"
         "data-file version, example file (yes, no, not tested), open action (package, notepad,\n"
         "none); \"-\" for an empty field. A file that cannot be checked: path, tab, \"error N:\n"
         "description\". In a path, a control character (a tab and a line end among them) is\n"
         "written \\xHH, two upper-case hex digits of its code, and a backslash followed by \"x\" is\n"
         "written \\x5C, so one line is always one file.\n"
         "JSON output: path, type, programVersion, dataVersion, example, open, beep (whether the\n"
         "check window would beep: an unknown file, or an example record that cannot be found),\n"
         "error (null or number and description).\n"
         "\n"
         "Exit status:\n"
         "  0  every file was checked\n"
         "  1  some file or folder could not be read\n"
         "  2  the command line was not understood\n"
         "  3  the output could not be written\n";
}

struct Options {
  bool json = false;
  bool help = false;
  bool version = false;
  std::optional<std::string> decimalSeparator;
  std::vector<std::filesystem::path> inputs;
};

// Compared in the platform's own characters: a Windows argument need not convert to UTF-8.
bool IsText(const std::filesystem::path& argument, std::string_view text) {
  const std::filesystem::path::string_type& native = argument.native();
  return std::equal(native.begin(), native.end(), text.begin(), text.end(),
                    [](auto unit, char c) { return unit == static_cast<std::filesystem::path::value_type>(c); });
}

// One printable ASCII character that cannot be taken for part of the number.
std::optional<std::string> DecimalSeparator(const std::filesystem::path& argument) {
  const std::filesystem::path::string_type& text = argument.native();
  if (text.size() != 1) return std::nullopt;
  const auto c = text.front();
  if (c <= 0x20 || c >= 0x7F || (c >= '0' && c <= '9')) return std::nullopt;
  return std::string(1, static_cast<char>(c));
}

std::optional<Options> ParseArguments(const std::vector<std::filesystem::path>& arguments) {
  Options options;
  bool optionsEnded = false;
  for (auto it = arguments.begin(); it != arguments.end(); ++it) {
    const std::filesystem::path& argument = *it;
    const std::filesystem::path::string_type& text = argument.native();
    if (!optionsEnded && IsText(argument, kEndOfOptions)) {
      optionsEnded = true;
    } else if (!optionsEnded && IsText(argument, kJsonOption)) {
      options.json = true;
    } else if (!optionsEnded && IsText(argument, kHelpOption)) {
      options.help = true;
    } else if (!optionsEnded && IsText(argument, kVersionOption)) {
      options.version = true;
    } else if (!optionsEnded && IsText(argument, kDecimalSeparatorOption)) {
      if (++it == arguments.end()) return std::nullopt;
      options.decimalSeparator = DecimalSeparator(*it);
      if (!options.decimalSeparator) return std::nullopt;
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
    if (outputFailed_) return;
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(input, error);
    if (!error && std::filesystem::is_directory(status)) {
      WalkFolder(input);
    } else {
      CheckFile(input);
    }
  }

  bool AllChecked() const { return allChecked_; }
  bool OutputFailed() const { return outputFailed_; }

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
      if (outputFailed_) return;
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
    // Flushed per line, so that a reader sees progress, and a write that fails stops the walk.
    out_.flush();
    if (!out_) outputFailed_ = true;
  }

  bool json_;
  std::ostream& out_;
  const RegionalSettings& regional_;
  FileSystem& files_;
  bool allChecked_ = true;
  bool outputFailed_ = false;
};

// errno still holds the cause of the failed write of a file stream; a stream in memory leaves 0.
int ReportOutputFailure(std::ostream& err, int error) {
  err << "pkrcheck: the output cannot be written";
  if (error != 0) err << " (" << std::strerror(error) << ")";
  err << '\n';
  return kExitOutputFailed;
}

int Finish(std::ostream& out, std::ostream& err, int exitCode) {
  errno = 0;
  out.flush();
  if (!out) return ReportOutputFailure(err, errno);
  return exitCode;
}

}  // namespace

int RunPkrcheck(const std::vector<std::filesystem::path>& arguments, std::ostream& out, std::ostream& err,
                const RegionalSettings& regional, FileSystem& files) {
  const std::optional<Options> options = ParseArguments(arguments);
  if (options && options->help) {
    out << Usage(regional);
    return Finish(out, err, kExitAllChecked);
  }
  if (options && options->version) {
    out << "pkrcheck " << kVersion << '\n';
    return Finish(out, err, kExitAllChecked);
  }
  if (!options || options->inputs.empty()) {
    err << Usage(regional);
    return kExitUsage;
  }
  RegionalSettings settings = regional;
  if (options->decimalSeparator) settings.decimalSeparator = *options->decimalSeparator;
  Checker checker(options->json, out, settings, files);
  errno = 0;
  for (const std::filesystem::path& input : options->inputs) checker.CheckInput(input);
  if (checker.OutputFailed()) return ReportOutputFailure(err, errno);
  return Finish(out, err, checker.AllChecked() ? kExitAllChecked : kExitSomeUnreadable);
}

}  // namespace pkrverchk
