#include "identify_package_file.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

#include "example_flag.h"
#include "format_version.h"
#include "number_text.h"
#include "text_lines.h"
#include "text_rules.h"

namespace pkrverchk {
namespace {

constexpr std::size_t kSignatureSize = 4;
constexpr std::uint64_t kProgramVersionOffset = 4;
constexpr std::uint64_t kDataVersionOffset = 6;
constexpr std::uint64_t kLibraryVersionOffset = 4;
constexpr std::uint64_t kExchangeVersionOffset = 7;
constexpr std::size_t kExchangeVersionSize = 4;

constexpr std::int16_t kFirstVersionWithExampleFlag = 610;
constexpr std::int16_t kRecordLayoutVersions[] = {300, 310};
constexpr std::int16_t kLastDataVersionNotOpened = 101;
constexpr std::int16_t kDataVersionNeverOpened = 122;

constexpr std::string_view kEmptyFileText = " Empty file";

struct Signature {
  std::array<char, kSignatureSize> bytes;
  bool Is(const char* text) const { return std::memcmp(bytes.data(), text, kSignatureSize) == 0; }
};

void ReadInt16At(FileReader& file, std::uint64_t offset, std::int16_t& value) {
  if (file.Seek(offset)) ReadInt16(file, value);
}

void SetDataVersion(FileCheckResult& result, std::int16_t version) {
  result.dataVersion = version;
  result.dataVersionText = FormatVersion(version);
}

void ReadPackageVersions(FileReader& file, FileCheckResult& result) {
  ReadInt16At(file, kProgramVersionOffset, result.programVersion);
  std::int16_t dataVersion = 0;
  ReadInt16At(file, kDataVersionOffset, dataVersion);
  result.programVersionText = FormatVersion(result.programVersion);
  result.programVersionApplies = true;
  SetDataVersion(result, dataVersion);
}

void ReadExchangeVersion(FileReader& file, const RegionalSettings& regional, FileCheckResult& result) {
  char text[kExchangeVersionSize];
  std::int16_t version = 0;
  if (file.Seek(kExchangeVersionOffset) && file.ReadExact(text, sizeof text)) {
    version = RegionalNumberInHundredths(std::string_view(text, sizeof text), regional.decimalSeparator).value_or(0);
  }
  SetDataVersion(result, version);
}

// Signature kinds; no kind text when the four bytes are none of the signatures.
std::string_view IdentifySignature(const Signature& signature, FileReader& file, const RegionalSettings& regional,
                                   FileCheckResult& result) {
  if (signature.Is("PKRD")) {
    ReadPackageVersions(file, result);
    if (result.dataVersion > kLastDataVersionNotOpened && result.dataVersion != kDataVersionNeverOpened) {
      result.openAction = OpenAction::OpenInPackage;
    }
    return "Data";
  }
  if (signature.Is("PKRT")) {
    ReadPackageVersions(file, result);
    result.openAction = OpenAction::OpenInPackage;
    return "Template";
  }
  if (signature.Is("PKRL")) {
    std::int16_t version = 0;
    ReadInt16At(file, kLibraryVersionOffset, version);
    SetDataVersion(result, version);
    return "Library";
  }
  if (signature.Is("XPSR")) {
    ReadExchangeVersion(file, regional, result);
    result.openAction = OpenAction::OpenInPackage;
    return "XPS Reduced Data Exchange";
  }
  return {};
}

void ReadDecimalFieldVersion(TextReader& text, FileCheckResult& result) {
  std::int16_t version = 0;
  if (const std::optional<std::string> field = text.ReadField()) {
    version = LeadingNumberInHundredths(*field).value_or(0);
  }
  SetDataVersion(result, version);
}

void ReadWholeFieldVersion(TextReader& text, FileCheckResult& result) {
  std::int16_t version = 0;
  if (const std::optional<std::string> field = text.ReadField()) {
    if (const std::optional<double> number = ParseInvariantNumber(*field)) {
      version = RoundToInt16(*number).value_or(0);
    }
  }
  SetDataVersion(result, version);
}

std::string_view UnknownKind(FileCheckResult& result) {
  result.dataVersionApplies = false;
  result.beep = true;
  return "Unknown";
}

bool IsOldTransmissionLine(const TextLine& line, unsigned codePage) {
  const std::string code = FirstCharactersUpper(line.RawPrefix(TextLine::kHeadLimit), kOldTransmissionCodeLength, codePage);
  for (std::string_view known : kOldTransmissionCodes) {
    if (code == known) return true;
  }
  return false;
}

std::string_view IdentifyOldTransmissionOrUnknown(TextReader& text, std::optional<TextLine> line,
                                                  const RegionalSettings& regional, FileCheckResult& result) {
  result.dataVersionApplies = false;
  const LaterLineNeed need;
  while (line && IsSkippedLine(*line)) line = text.ReadLine(&need);
  if (line && IsOldTransmissionLine(*line, regional.codePage)) {
    result.dataVersionText = "old";
    result.openAction = OpenAction::OpenInNotepad;
    return "Transmission";
  }
  return UnknownKind(result);
}

std::string_view IdentifyText(FileReader& file, const RegionalSettings& regional, FileCheckResult& result) {
  TextReader text(file);
  const FirstLineNeed need;
  std::optional<TextLine> first = text.ReadLine(&need);
  const std::optional<std::string> trimmed = first ? first->Trimmed() : std::nullopt;
  if (trimmed == kWorkspaceLine) {
    result.dataVersionApplies = false;
    return "Workspace";
  }
  if (trimmed == kTransmissionLine) {
    result.dataVersionApplies = false;
    result.openAction = OpenAction::OpenInNotepad;
    return "Transmission";
  }
  if (trimmed == kDosDataLine) {
    ReadDecimalFieldVersion(text, result);
    return "for DOS Data";
  }
  if (trimmed == kLayersModelLine) {
    ReadDecimalFieldVersion(text, result);
    return "XPS Layers Model Data";
  }
  // Only this kind is matched on a prefix. The prefix is as long as the keyword, so trimming it
  // can only succeed when the line starts with the keyword itself.
  if (first && first->RawPrefix(kLibrarySourcePrefix.size()) == kLibrarySourcePrefix) {
    ReadWholeFieldVersion(text, result);
    result.openAction = OpenAction::OpenInNotepad;
    return "Library source";
  }
  return IdentifyOldTransmissionOrUnknown(text, std::move(first), regional, result);
}

std::string ComposeTypeText(std::string_view kind) {
  std::string text = " ";
  if (!kind.starts_with('X') && !kind.starts_with('U')) text += "XPS Peakmere ";
  text += kind;
  text += " file";
  return text;
}

void ReadExampleState(const std::filesystem::path& path, FileSystem& files, FileCheckResult& result) {
  if (result.programVersion < kFirstVersionWithExampleFlag) return;
  result.exampleState = ExampleState::NotExample;
  const bool recordLayout = std::find(std::begin(kRecordLayoutVersions), std::end(kRecordLayoutVersions),
                                      result.dataVersion) != std::end(kRecordLayoutVersions);
  const ExampleFlag flag =
      recordLayout ? ReadExampleFlagFromRecords(path, files) : ReadExampleFlagFromSections(path, files);
  if (flag.beep) result.beep = true;
  if (flag.value && *flag.value > 0) result.exampleState = ExampleState::Example;
}

}  // namespace

FileCheckResult IdentifyPackageFile(const std::filesystem::path& path, const RegionalSettings& regional,
                                    FileSystem& files) {
  FileCheckResult result;
  const std::optional<std::uint64_t> length = files.FileLength(path);
  if (!length) {
    result.failure = CheckFailure::FileNotMeasurable;
    return result;
  }
  if (*length == 0) {
    result.typeText = kEmptyFileText;
    result.dataVersionApplies = false;
    return result;
  }

  std::string_view kind;
  {
    std::unique_ptr<FileReader> file = files.Open(path);
    Signature signature{};
    // A file shorter than a signature cannot be a signature file: it goes on as text rather
    // than failing, so a one-line text file of three characters is still identified.
    const bool readable = file && (*length < kSignatureSize || file->ReadExact(signature.bytes.data(), kSignatureSize));
    if (!readable) {
      result.dataVersionApplies = false;
      result.failure = CheckFailure::ReadFailed;
      return result;
    }
    if (*length >= kSignatureSize) kind = IdentifySignature(signature, *file, regional, result);
  }
  if (kind.empty()) {
    // Opened once already; if it vanished or got locked in between, no line can be read and the
    // text steps find nothing they know.
    std::unique_ptr<FileReader> file = files.Open(path);
    kind = file ? IdentifyText(*file, regional, result) : UnknownKind(result);
  }
  result.typeText = ComposeTypeText(kind);
  ReadExampleState(path, files, result);
  return result;
}

}  // namespace pkrverchk
