#include "example_flag.h"

#include <algorithm>
#include <cstring>

namespace pkrverchk {
namespace {

constexpr std::size_t kTagSize = 6;
constexpr unsigned char kRecordTag[kTagSize] = {'p', 'k', 'd', 'B', 0, 0};
constexpr unsigned char kEndTag[kTagSize] = {'p', 'k', 'd', 'E', 0, 0};
constexpr std::uint64_t kRecordHeaderSize = 16;
constexpr std::uint64_t kBodyOffset = 8;  // signature and the two versions

// Four int16 values, the fourth of which is the flag.
std::optional<std::int16_t> ReadFlagQuartet(FileReader& file) {
  std::int16_t value = 0;
  for (int i = 0; i < 4; ++i) {
    if (!ReadInt16(file, value)) return std::nullopt;
  }
  return value;
}

bool SkipForward(FileReader& file, std::uint64_t bytes) { return file.Seek(file.Position() + bytes); }

}  // namespace

std::optional<RecordHeader> ReadRecordHeader(FileReader& file) {
  RecordHeader header;
  unsigned char tag[kTagSize];
  if (file.Length() - std::min(file.Position(), file.Length()) < kTagSize || !file.ReadExact(tag, kTagSize)) {
    header.id = kRecordIdTooShort;
    return header;
  }
  if (std::memcmp(tag, kEndTag, kTagSize) == 0) {
    header.id = kRecordIdEnd;
    return header;
  }
  if (std::memcmp(tag, kRecordTag, kTagSize) != 0) {
    header.id = kRecordIdForeign;
    return header;
  }
  // The five fields in one read: the walk's cost is dominated by calls, not bytes.
  unsigned char fields[10];
  if (!file.ReadExact(fields, sizeof fields)) return std::nullopt;
  const auto int16At = [&fields](std::size_t at) {
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(fields[at] | (fields[at + 1] << 8)));
  };
  header.id = int16At(0);
  for (std::size_t i = 0; i < header.fields.size(); ++i) header.fields[i] = int16At(2 + 2 * i);
  return header;
}

ExampleFlag ReadExampleFlagFromRecords(const std::filesystem::path& path, FileSystem& files) {
  ExampleFlag flag;
  std::unique_ptr<FileReader> file = files.Open(path);
  if (!file || file->Length() < kBodyOffset || !file->Seek(kBodyOffset)) return flag;
  while (!file->AtEnd()) {
    const std::uint64_t recordStart = file->Position();
    const std::optional<RecordHeader> header = ReadRecordHeader(*file);
    if (!header) return flag;
    if (header->id == kExampleRecordId) {
      flag.value = ReadFlagQuartet(*file);
      return flag;
    }
    if (header->id < 1) {
      flag.beep = true;
      return flag;
    }
    // A negative length would step back onto bytes already read and could loop for ever; every
    // step of the walk must move forward, so such a record ends it like a failed read.
    if (header->PayloadLength() < 0) return flag;
    if (!file->Seek(recordStart + kRecordHeaderSize + static_cast<std::uint64_t>(header->PayloadLength()))) return flag;
  }
  return flag;
}

ExampleFlag ReadExampleFlagFromSections(const std::filesystem::path& path, FileSystem& files) {
  ExampleFlag flag;
  std::unique_ptr<FileReader> file = files.Open(path);
  if (!file || file->Length() < kBodyOffset || !file->Seek(kBodyOffset)) return flag;

  std::int16_t count = 0;
  if (!ReadInt16(*file, count)) return flag;
  for (int i = 0; i < count; ++i) {
    std::int16_t length = 0;
    if (!ReadInt16(*file, length) || length < 0) return flag;
    if (!SkipForward(*file, static_cast<std::uint64_t>(length))) return flag;
    // Past the end every later read fails anyway; stop before walking thousands of empty strings.
    if (file->Position() > file->Length()) return flag;
  }
  count = 0;
  if (!ReadInt16(*file, count)) return flag;
  if (count > 0 && !SkipForward(*file, 4ull * static_cast<std::uint64_t>(count))) return flag;
  count = 0;
  if (!ReadInt16(*file, count)) return flag;
  if (count > 0 && !SkipForward(*file, 2ull * static_cast<std::uint64_t>(count))) return flag;
  std::int16_t uninterpreted = 0;
  if (!ReadInt16(*file, uninterpreted)) return flag;
  flag.value = ReadFlagQuartet(*file);
  return flag;
}

}  // namespace pkrverchk
