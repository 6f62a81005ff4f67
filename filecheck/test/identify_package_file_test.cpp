// Every row of the Type table, the awkward text cases, and the file-handling promises: at most two
// opens, nothing left open, failures reported only where the caller must act on them.
#include <gtest/gtest.h>

#include "counting_file_system.h"
#include "identify_package_file.h"
#include "package_fixture.h"

namespace pkrverchk {
namespace {

using test::Bytes;
using test::FlagQuartet;
using test::Package;
using test::TempFolder;
using namespace std::string_literals;

struct Expected {
  const char* typeText;
  const char* programVersionText;
  bool programVersionApplies;
  const char* dataVersionText;
  bool dataVersionApplies;
  OpenAction openAction;
  ExampleState exampleState = ExampleState::NotTested;
  bool beep = false;
};

struct Case {
  const char* name;
  std::string contents;
  Expected expected;
};

std::ostream& operator<<(std::ostream& out, const Case& c) { return out << c.name; }

constexpr auto kPackage = OpenAction::OpenInPackage;
constexpr auto kNotepad = OpenAction::OpenInNotepad;
constexpr auto kNone = OpenAction::None;

const Case kCases[] = {
    {"Empty", ""s, {" Empty file", "", false, "", false, kNone}},
    {"DataV122", Package("PKRD", 620, 122).str(), {" XPS Peakmere Data file", "6.20", true, "1.22", true, kNone, ExampleState::NotExample}},
    {"DataV101", Package("PKRD", 500, 101).str(), {" XPS Peakmere Data file", "5.00", true, "1.01", true, kNone}},
    {"DataV102", Package("PKRD", 500, 102).str(), {" XPS Peakmere Data file", "5.00", true, "1.02", true, kPackage}},
    {"DataTruncatedAfterSignature", "PKRD\x6c", {" XPS Peakmere Data file", "0.00", true, "0.00", true, kNone}},
    {"Template", Package("PKRT", 300, 101).str(), {" XPS Peakmere Template file", "3.00", true, "1.01", true, kPackage}},
    {"Library", Bytes().Text("PKRL").I16(250).str(), {" XPS Peakmere Library file", "", false, "2.50", true, kNone}},
    {"ExchangePeriod", "XPSR\1\2\0" "1.10"s, {" XPS Reduced Data Exchange file", "", false, "1.10", true, kPackage}},
    {"ExchangeNotANumber", "XPSRxyzabcd", {" XPS Reduced Data Exchange file", "", false, "0.00", true, kPackage}},
    // 0.575 and 1.015 are halves in hundredths, though not in binary.
    {"ExchangeDecimalHalfGoesToTheEvenNeighbour", "XPSR\0\0\0" ".575"s, {" XPS Reduced Data Exchange file", "", false, "0.58", true, kPackage}},
    {"ExchangeTruncated", "XPSRxyz1.", {" XPS Reduced Data Exchange file", "", false, "0.00", true, kPackage}},
    {"Workspace", "  XPS Peakmere Workspace  \r\nmore", {" XPS Peakmere Workspace file", "", false, "", false, kNone}},
    {"WorkspaceLowerCaseIsUnknown", "xps peakmere workspace\r\n", {" Unknown file", "", false, "", false, kNone, ExampleState::NotTested, true}},
    {"WorkspaceEndedByLineFeedOnlyIsUnknown", "XPS Peakmere Workspace\nx", {" Unknown file", "", false, "", false, kNone, ExampleState::NotTested, true}},
    {"Transmission", "XPS Peakmere Transmission\r", {" XPS Peakmere Transmission file", "", false, "", false, kNotepad}},
    {"DosData", "Peakmere data\r\n2.1, 7\r\n", {" XPS Peakmere for DOS Data file", "", false, "2.10", true, kNone}},
    {"DosDataCommaEndsField", "Peakmere data\r\n2,1\r\n", {" XPS Peakmere for DOS Data file", "", false, "2.00", true, kNone}},
    {"DosDataQuotedField", "Peakmere data\r\n  \"3.5 beta\", x\r\n", {" XPS Peakmere for DOS Data file", "", false, "3.50", true, kNone}},
    {"DosDataDecimalHalfGoesToTheEvenNeighbour", "Peakmere data\r\n1.015\r\n", {" XPS Peakmere for DOS Data file", "", false, "1.02", true, kNone}},
    {"DosDataMissingField", "Peakmere data", {" XPS Peakmere for DOS Data file", "", false, "0.00", true, kNone}},
    {"DosDataHugeVersionLeavesZero", "Peakmere data\r1e9\r", {" XPS Peakmere for DOS Data file", "", false, "0.00", true, kNone}},
    {"LayersModel", "XPS Layers Model\r\n1.005\r\n", {" XPS Layers Model Data file", "", false, "1.00", true, kNone}},
    {"LibrarySource", "PKR Library: standard set\r\n831\r\n", {" XPS Peakmere Library source file", "", false, "8.31", true, kNotepad}},
    {"LibrarySourceNotANumber", "PKR Library:\r\n8x31\r\n", {" XPS Peakmere Library source file", "", false, "0.00", true, kNotepad}},
    {"LibrarySourceIndentedIsUnknown", " PKR Library: set\r\n831\r\n", {" Unknown file", "", false, "", false, kNone, ExampleState::NotTested, true}},
    {"OldTransmission", "# comment\r\n\r\n   \r\ntab 1 2 3\r\n", {" XPS Peakmere Transmission file", "", false, "old", false, kNotepad}},
    {"OldTransmissionEachCode", "UNI\r", {" XPS Peakmere Transmission file", "", false, "old", false, kNotepad}},
    {"OldTransmissionIndentedCommentIsNotSkipped", " # pol\r\nPOL\r\n", {" Unknown file", "", false, "", false, kNone, ExampleState::NotTested, true}},
    {"OnlyCommentsIsUnknown", "# a\r\n\r\n# b", {" Unknown file", "", false, "", false, kNone, ExampleState::NotTested, true}},
    {"Unknown", "Hello\r\nworld", {" Unknown file", "", false, "", false, kNone, ExampleState::NotTested, true}},
    {"ShortFileIsText", "npl", {" XPS Peakmere Transmission file", "", false, "old", false, kNotepad}},
    {"ShortFileUnknown", "PK", {" Unknown file", "", false, "", false, kNone, ExampleState::NotTested, true}},
    {"BinaryUnknown", std::string("\0\xff\x80\x01\r\r\n", 7), {" Unknown file", "", false, "", false, kNone, ExampleState::NotTested, true}},
};

class TypeTable : public testing::TestWithParam<Case> {};

TEST_P(TypeTable, IdentifiesKindVersionsAndActionWithTwoOpensAtMost) {
  TempFolder folder;
  const auto path = folder.Write("sample", GetParam().contents);
  CountingFileSystem files;
  const FileCheckResult result = IdentifyPackageFile(path, RegionalSettings{}, files);

  const Expected& e = GetParam().expected;
  EXPECT_EQ(CheckFailure::None, result.failure);
  EXPECT_EQ(e.typeText, result.typeText);
  EXPECT_EQ(e.programVersionText, result.programVersionText);
  EXPECT_EQ(e.programVersionApplies, result.programVersionApplies);
  EXPECT_EQ(e.dataVersionText, result.dataVersionText);
  EXPECT_EQ(e.dataVersionApplies, result.dataVersionApplies);
  EXPECT_EQ(e.openAction, result.openAction);
  EXPECT_EQ(e.exampleState, result.exampleState);
  EXPECT_EQ(e.beep, result.beep);
  EXPECT_LE(files.Counts().opens, 2);
  EXPECT_EQ(0, files.Counts().openNow);
}

INSTANTIATE_TEST_SUITE_P(Identify, TypeTable, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST(Identify, ExchangeVersionFollowsTheRegionalDecimalSeparator) {
  TempFolder folder;
  const auto comma = folder.Write("comma.pkx", "XPSR\0\0\0" "1,25"s);
  const auto period = folder.Write("period.pkx", "XPSR\0\0\0" "1.25"s);
  const RegionalSettings german{",", 1252};
  EXPECT_EQ("1.25", IdentifyPackageFile(comma, german).dataVersionText);
  EXPECT_EQ("0.00", IdentifyPackageFile(period, german).dataVersionText);
  EXPECT_EQ("0.00", IdentifyPackageFile(comma, RegionalSettings{}).dataVersionText);
}

TEST(Identify, ExchangeVersionHalvesGoToTheEvenNeighbour) {
  TempFolder folder;
  // 0.125 and 0.375 are exact in binary, so the product lands exactly on a half.
  EXPECT_EQ("0.12", IdentifyPackageFile(folder.Write("a", "XPSR\0\0\0" ".125"s), RegionalSettings{}).dataVersionText);
  EXPECT_EQ("0.38", IdentifyPackageFile(folder.Write("b", "XPSR\0\0\0" ".375"s), RegionalSettings{}).dataVersionText);
}

struct IdentifyResultText {
  std::string contents;
  const char* typeText;
  const char* dataVersionText;
};

TEST(Identify, LongLinesAreComparedInFull) {
  TempFolder folder;
  const std::string spaces(5000, ' ');
  EXPECT_EQ(" XPS Peakmere Workspace file",
            IdentifyPackageFile(folder.Write("a", spaces + "XPS Peakmere Workspace" + spaces + "\r\n"), RegionalSettings{}).typeText);
  EXPECT_EQ(" Unknown file",
            IdentifyPackageFile(folder.Write("b", "XPS Peakmere Workspace" + spaces + "x\r\n"), RegionalSettings{}).typeText);
}

// Reading stops where no kind can match any more, never before: a kind that follows a long line
// which may still lead to it is found.
TEST(Identify, KindsBeyondLongLinesThatMayLeadToThemAreFound) {
  TempFolder folder;
  const std::string block(2 * kReadBlockSize, 'x');
  const IdentifyResultText expected[] = {
      {"PKR Library: " + block + "\r\n831\r\n", " XPS Peakmere Library source file", "8.31"},
      {"# " + block + "\r\n" + std::string(kReadBlockSize, ' ') + "\r\ntab\r\n", " XPS Peakmere Transmission file", "old"},
      {"Peakmere data\r\n" + std::string(kReadBlockSize, ' ') + "3.25\r\n", " XPS Peakmere for DOS Data file", "3.25"},
  };
  for (const IdentifyResultText& file : expected) {
    const FileCheckResult result = IdentifyPackageFile(folder.Write("long", file.contents), RegionalSettings{});
    EXPECT_EQ(file.typeText, result.typeText);
    EXPECT_EQ(file.dataVersionText, result.dataVersionText);
  }
}

// A text file without a carriage return is one long first line. When it is a comment or blank, an
// old transmission code may still follow it, so it is read to its end: in large blocks, not a few
// hundred bytes per read. (Any other such line is read only as far as a kind can still match:
// large_file_test.cpp.)
TEST(Identify, FileWithoutCarriageReturnIsReadInLargeBlocks) {
  constexpr std::size_t kMebibyte = 1024 * 1024;
  constexpr std::uint64_t kSignatureReads = 1;
  constexpr std::uint64_t kTextReads = kMebibyte / kReadBlockSize;
  std::string log;
  while (log.size() < kMebibyte) log += "# 2026-12-15 16:55 sample moved\n";
  log.resize(kMebibyte);
  const struct {
    const char* name;
    std::string contents;
  } files[] = {{"line-feed-only.log", log}, {"space-filled.txt", std::string(kMebibyte, ' ')}};
  TempFolder folder;
  for (const auto& file : files) {
    SCOPED_TRACE(file.name);
    CountingFileSystem counting;
    const FileCheckResult result = IdentifyPackageFile(folder.Write(file.name, file.contents), RegionalSettings{}, counting);
    EXPECT_EQ(" Unknown file", result.typeText);
    EXPECT_TRUE(result.beep);
    EXPECT_LE(counting.Counts().reads, kSignatureReads + kTextReads);
    EXPECT_EQ(kMebibyte, counting.Counts().bytesRead - 4) << "the whole line is read";
    EXPECT_EQ(0, counting.Counts().openNow);
  }
}

TEST(Identify, MissingFileOrFolderIsNotMeasurable) {
  TempFolder folder;
  CountingFileSystem files;
  EXPECT_EQ(CheckFailure::FileNotMeasurable, IdentifyPackageFile(folder.path() / "absent.pkd", RegionalSettings{}, files).failure);
  EXPECT_EQ(CheckFailure::FileNotMeasurable, IdentifyPackageFile(folder.path(), RegionalSettings{}, files).failure);
  EXPECT_EQ(CheckFailure::FileNotMeasurable, IdentifyPackageFile("", RegionalSettings{}, files).failure);
  EXPECT_EQ(0, files.Counts().opens);
}

TEST(Identify, FileThatCannotBeOpenedIsAReadFailure) {
  TempFolder folder;
  const auto path = folder.Write("locked.pkd", Package("PKRD", 620, 400).str());
  test::RefusingFileSystem files(1);
  const FileCheckResult result = IdentifyPackageFile(path, RegionalSettings{}, files);
  EXPECT_EQ(CheckFailure::ReadFailed, result.failure);
  EXPECT_EQ("", result.typeText);
  EXPECT_FALSE(result.dataVersionApplies);
  EXPECT_EQ(ExampleState::NotTested, result.exampleState);
}

TEST(Identify, TextFileThatVanishesBeforeTheSecondOpenIsUnknown) {
  TempFolder folder;
  const auto path = folder.Write("t.ktr", "XPS Peakmere Transmission\r\n");
  test::RefusingFileSystem files(2);
  const FileCheckResult result = IdentifyPackageFile(path, RegionalSettings{}, files);
  EXPECT_EQ(CheckFailure::None, result.failure);
  EXPECT_EQ(" Unknown file", result.typeText);
  EXPECT_TRUE(result.beep);
}

}  // namespace
}  // namespace pkrverchk
