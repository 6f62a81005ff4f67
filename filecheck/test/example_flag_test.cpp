// The example flag in both body layouts, and the record walk over hostile lengths.
#include <gtest/gtest.h>

#include <fstream>

#include "counting_file_system.h"
#include "example_flag.h"
#include "identify_package_file.h"
#include "package_fixture.h"

namespace pkrverchk {
namespace {

using test::Bytes;
using test::FlagQuartet;
using test::Package;
using test::TempFolder;

// The caller supplies the counting file system and can check its totals afterwards; a fresh one
// per identification keeps the limits on opens and bytes meaningful.
FileCheckResult Identify(const TempFolder& folder, const std::string& contents, CountingFileSystem& files) {
  return IdentifyPackageFile(folder.Write("sample.pkd", contents), RegionalSettings{}, files);
}

// One whole file, header included, with the expected outcome. The name serves both as the printed
// value and as the test's name suffix.
struct FlagCase {
  const char* name;
  std::string contents;
  ExampleState state;
  bool beep;
};

// Without this operator GoogleTest would print a failing case as the raw bytes of the struct.
std::ostream& operator<<(std::ostream& out, const FlagCase& c) { return out << c.name; }

// Package takes the signature, the program version and the data version. Data versions 300 and 310
// lead to the record walk, 400 to the sections. A beep is expected only where the walk meets an
// end tag, a foreign tag or a rest of fewer than six bytes before it finds record 130; files cut
// short elsewhere and bad lengths stay silent. In SectionsExample, 2 announces the strings "abc"
// and "", 1 announces one 32-bit value, 2 announces two 16-bit values, and then 99 precedes the
// flag. Flags 1, 2 and 5 all mean an example; 0 and -1 do not.
const FlagCase kFlagCases[] = {
    {"RecordsExample", Package("PKRD", 610, 310).Record(5, "abc").Record(130, FlagQuartet(1)).EndTag().str(),
     ExampleState::Example, false},
    {"RecordsTemplateV300Example", Package("PKRT", 700, 300).Record(130, FlagQuartet(2)).str(), ExampleState::Example, false},
    {"RecordsFlagZero", Package("PKRD", 610, 310).Record(130, FlagQuartet(0)).str(), ExampleState::NotExample, false},
    {"RecordsEndTagWithoutExample", Package("PKRD", 610, 310).Record(5, "abc").EndTag().str(), ExampleState::NotExample, true},
    {"RecordsForeignTag", Package("PKRD", 610, 310).Record(5, "").Text("junk!!").str(), ExampleState::NotExample, true},
    {"RecordsFewerThanSixBytesLeft", Package("PKRD", 610, 310).Record(5, "").Text("pkd").str(), ExampleState::NotExample, true},
    {"RecordsEndExactlyAfterPayload", Package("PKRD", 610, 310).Record(5, "xy").str(), ExampleState::NotExample, false},
    {"RecordsTruncatedHeader", Package("PKRD", 610, 310).Text(std::string("pkdB\0\0\x82", 7)).str(), ExampleState::NotExample, false},
    {"RecordsTruncatedFlag", Package("PKRD", 610, 310).Record(130, "").I16(0).I16(0).str(), ExampleState::NotExample, false},
    {"RecordsNegativeLength", Package("PKRD", 610, 310).RecordWithLength(5, -16).Record(130, FlagQuartet(1)).str(),
     ExampleState::NotExample, false},
    {"RecordsLengthPastTheEnd", Package("PKRD", 610, 310).RecordWithLength(5, 32767).str(), ExampleState::NotExample, false},
    {"RecordsOldProgramNotTested", Package("PKRD", 600, 310).Record(130, FlagQuartet(1)).str(), ExampleState::NotTested, false},
    {"SectionsExample",
     Package("PKRD", 700, 400).I16(2).I16(3).Text("abc").I16(0).I16(1).I32(9).I16(2).I16(1).I16(1).I16(99)
         .Text(FlagQuartet(5)).str(),
     ExampleState::Example, false},
    {"SectionsFlagZero", Package("PKRD", 700, 400).I16(0).I16(0).I16(0).I16(99).Text(FlagQuartet(0)).str(),
     ExampleState::NotExample, false},
    {"SectionsFlagNegative", Package("PKRT", 700, 400).I16(-3).I16(-1).I16(0).I16(99).Text(FlagQuartet(-1)).str(),
     ExampleState::NotExample, false},
    {"SectionsNegativeStringLength", Package("PKRD", 700, 400).I16(1).I16(-4).Text(FlagQuartet(1)).str(),
     ExampleState::NotExample, false},
    {"SectionsTruncated", Package("PKRD", 700, 400).I16(1).I16(30).Text("short").str(), ExampleState::NotExample, false},
    {"SectionsManyStringsPastTheEnd", Package("PKRD", 700, 400).I16(32767).I16(32767).str(), ExampleState::NotExample, false},
    {"SectionsOldProgramNotTested", Package("PKRD", 609, 400).I16(0).I16(0).I16(0).I16(0).Text(FlagQuartet(1)).str(),
     ExampleState::NotTested, false},
};

class ExampleFlagTable : public testing::TestWithParam<FlagCase> {};

TEST_P(ExampleFlagTable, GivesTheStateAndReleasesTheFile) {
  TempFolder folder;
  CountingFileSystem files;
  const FileCheckResult result = Identify(folder, GetParam().contents, files);
  EXPECT_EQ(GetParam().state, result.exampleState);
  EXPECT_EQ(GetParam().beep, result.beep);
  EXPECT_LE(files.Counts().opens, 2);
  EXPECT_EQ(0, files.Counts().openNow);
}

// GoogleTest accepts only letters, digits and underscores in these suffixes and needs them unique,
// so the names in the table must keep to that.
INSTANTIATE_TEST_SUITE_P(ExampleFlag, ExampleFlagTable, testing::ValuesIn(kFlagCases),
                         [](const testing::TestParamInfo<FlagCase>& info) { return std::string(info.param.name); });

TEST(RecordHeader, TellsTooShortEndForeignAndRecordApart) {
  TempFolder folder;
  const auto path = folder.Write(
      "r", Bytes().Record(42, "").Text(std::string("pkdE\0\0", 6)).Text("pkdX\0\0").Text("pkd").str());
  std::unique_ptr<FileReader> file = RealFileSystem().Open(path);
  ASSERT_TRUE(file);
  // All four calls read the same open file, each from where the one before stopped, so the
  // expectations must keep the order in which the bytes were written.
  const std::optional<RecordHeader> record = ReadRecordHeader(*file);
  ASSERT_TRUE(record);
  EXPECT_EQ(42, record->id);
  EXPECT_EQ((std::array<std::int16_t, 4>{1, 2, 3, 0}), record->fields);
  EXPECT_EQ(kRecordIdEnd, ReadRecordHeader(*file)->id);
  EXPECT_EQ(kRecordIdForeign, ReadRecordHeader(*file)->id);
  // Even a rest too short for a tag comes back as a header with its own id, so the result can be
  // dereferenced.
  EXPECT_EQ(kRecordIdTooShort, ReadRecordHeader(*file)->id);
}

TEST(RecordWalk, SeeksOverPayloadsWithoutReadingThem) {
  TempFolder folder;
  Bytes body = Package("PKRD", 610, 310);
  const std::string payload(1000, 'p');
  constexpr int kRecords = 200;
  // Ids run from 200 to 399 and so miss 130, which would end the walk early.
  for (int i = 0; i < kRecords; ++i) body.Record(static_cast<std::int16_t>(200 + i), payload);
  body.Record(130, FlagQuartet(1)).EndTag();
  CountingFileSystem files;
  const FileCheckResult result = Identify(folder, body.str(), files);
  EXPECT_EQ(ExampleState::Example, result.exampleState);
  // Signature and versions, a 16-byte header per record, and the flag's eight bytes.
  EXPECT_EQ(8u + 16u * (kRecords + 1) + 8u, files.Counts().bytesRead);
}

// Small records come through a buffer: a file of many empty records costs a few large reads, not
// a few calls per record.
TEST(RecordWalk, ReadsSmallRecordsThroughABuffer) {
  TempFolder folder;
  Bytes body = Package("PKRD", 610, 310);
  constexpr int kRecords = 20000;
  for (int i = 0; i < kRecords; ++i) body.Record(7, "");
  body.Record(130, FlagQuartet(1)).EndTag();
  CountingFileSystem files;
  const FileCheckResult result = Identify(folder, body.str(), files);
  EXPECT_EQ(ExampleState::Example, result.exampleState);
  const std::uint64_t fileSize = body.str().size();
  // The headers of the empty records alone take 320,000 bytes. One call per record would need
  // 20,000 reads, while this limit grows only with the number of buffers the file fills.
  EXPECT_LE(files.Counts().reads, 2 + fileSize / kRecordBufferSize + 4);
  EXPECT_LE(files.Counts().bytesRead, fileSize + 8);
  EXPECT_LE(files.Counts().opens, 2);
  EXPECT_EQ(0, files.Counts().openNow);
}

// Empty records are stepped over several at a time: whatever record follows a run of them, at
// any place within such a step, is still looked at.
TEST(RecordWalk, WhateverEndsARunOfEmptyRecordsIsSeenWhereverItFalls) {
  struct Ending {
    const char* name;
    std::string bytes;
    ExampleState state;
    bool beep;
  };
  // In each case something after the run must decide the outcome. An example behind id 0 or behind
  // the end tag no longer counts, and one inside a payload must be skipped as data. A length of
  // -16 would cancel the 16-byte header and lead back to the same record without end, so the walk
  // has to stop there.
  const Ending endings[] = {
      {"example", Bytes().Record(130, FlagQuartet(1)).EndTag().str(), ExampleState::Example, false},
      {"example with flag 0", Bytes().Record(130, FlagQuartet(0)).str(), ExampleState::NotExample, false},
      {"id 0", Bytes().Record(0, "").Record(130, FlagQuartet(1)).str(), ExampleState::NotExample, true},
      {"end tag", Bytes().EndTag().Record(130, FlagQuartet(1)).str(), ExampleState::NotExample, true},
      {"foreign tag", Bytes().Text("pkdX\0\0").Text(std::string(10, '\0')).str(), ExampleState::NotExample, true},
      // A one-byte payload shifts every later header: stepping 16 bytes would land inside one.
      {"small payload", Bytes().Record(9, "x").Record(130, FlagQuartet(1)).str(), ExampleState::Example, false},
      {"payload hiding an example", Bytes().Record(9, Bytes().Record(130, FlagQuartet(1)).str()).EndTag().str(),
       ExampleState::NotExample, true},
      {"negative length", Bytes().RecordWithLength(9, -16).Record(130, FlagQuartet(1)).str(), ExampleState::NotExample,
       false},
  };
  TempFolder folder;
  for (const Ending& ending : endings) {
    // The ending starts at byte 8 + 16 * emptyRecords: at 8, 24 and so on up to 152, then at 1032
    // for the long run.
    for (int emptyRecords : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 64}) {
      Bytes body = Package("PKRD", 610, 310);
      for (int i = 0; i < emptyRecords; ++i) body.Record(7, "");
      CountingFileSystem files;
      const FileCheckResult result = Identify(folder, body.str() + ending.bytes, files);
      EXPECT_EQ(ending.state, result.exampleState) << ending.name << " after " << emptyRecords;
      EXPECT_EQ(ending.beep, result.beep) << ending.name << " after " << emptyRecords;
    }
  }
}

// Large payloads are still sought over: small records first (which start the buffer), then a
// sparse 200 MB of records with 4000-byte payloads. The walk reads each large record's header
// and at most one buffer more.
TEST(RecordWalk, LargePayloadsAfterSmallRecordsCostSixteenBytesEachPlusOneBuffer) {
  TempFolder folder;
  const auto path = folder.path() / "large.pkd";
  constexpr std::uint64_t kFileSize = 200ull * 1024 * 1024;
  constexpr std::int16_t kPayload = 4000;
  constexpr int kSmallRecords = 100;
  std::uint64_t records = 0;
  {
    // The enclosing block closes the stream, so all bytes are in the file before it is identified.
    std::ofstream out(path, std::ios::binary);
    Bytes start = Package("PKRD", 620, 310);
    for (int i = 0; i < kSmallRecords; ++i) start.Record(7, "");
    out << start.str();
    std::uint64_t position = start.str().size();
    // The 64 spare bytes leave room for the flag record, the end tag and the last byte. Starting
    // at 1608 and moving 4016 bytes a time, the loop writes 52,219 large records.
    while (position + 16 + kPayload + 64 < kFileSize) {
      out << Bytes().RecordWithLength(8, kPayload).str();
      position += 16 + kPayload;
      // Only the header is written; seeking past the payload leaves a gap that reads as zeros and
      // need not take up disk space.
      out.seekp(static_cast<std::streamoff>(position));
      ++records;
    }
    out << Bytes().Record(130, FlagQuartet(1)).EndTag().str();
    // Writing the last byte brings the file to its full size, well behind the end tag.
    out.seekp(static_cast<std::streamoff>(kFileSize - 1));
    out.put('\0');
  }
  CountingFileSystem files;
  const FileCheckResult result = IdentifyPackageFile(path, RegionalSettings{}, files);
  EXPECT_EQ(ExampleState::Example, result.exampleState);
  const std::uint64_t smallPart = 8 + 16 * kSmallRecords;
  // The terms are the version header, the small part read through the buffer, 16 bytes for each
  // large record and the flag record, the flag itself, and one buffer read ahead in vain. That is
  // under 1 MB of headers for a 200 MB file.
  EXPECT_LE(files.Counts().bytesRead, 8 + smallPart + 16 * (records + 1) + 8 + kRecordBufferSize);
  EXPECT_EQ(0, files.Counts().openNow);
}

// Both readers are called directly here, without the identification in front: a file that cannot
// be opened gives no value, and the record walk does not ask for a beep.
TEST(ExampleFlagReaders, MissingFileGivesNoFlag) {
  TempFolder folder;
  EXPECT_EQ(std::nullopt, ReadExampleFlagFromRecords(folder.path() / "none").value);
  EXPECT_EQ(std::nullopt, ReadExampleFlagFromSections(folder.path() / "none").value);
  EXPECT_FALSE(ReadExampleFlagFromRecords(folder.path() / "none").beep);
}

}  // namespace
}  // namespace pkrverchk
