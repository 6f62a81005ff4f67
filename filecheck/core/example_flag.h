// The example flag of data and template files written by program 6.10 or later, in both body
// layouts. Each reader opens the file anew and releases it on every path.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>

#include "file_access.h"

namespace pkrverchk {

inline constexpr std::int16_t kExampleRecordId = 130;
inline constexpr std::int16_t kRecordIdTooShort = -2;
inline constexpr std::int16_t kRecordIdEnd = -1;
inline constexpr std::int16_t kRecordIdForeign = 0;
// The record walk reads the headers of small records through a buffer of this size.
inline constexpr std::size_t kRecordBufferSize = kReadBlockSize;

struct RecordHeader {
  std::int16_t id = kRecordIdForeign;
  // The four int16 fields behind the id; the last is the payload length.
  std::array<std::int16_t, 4> fields{};
  std::int16_t PayloadLength() const { return fields[3]; }
};

// No value when the record tag was found but its five fields could not be read.
std::optional<RecordHeader> ReadRecordHeader(FileReader& file);

struct ExampleFlag {
  std::optional<std::int16_t> value;
  bool beep = false;
};

ExampleFlag ReadExampleFlagFromRecords(const std::filesystem::path& path, FileSystem& files = RealFileSystem());
ExampleFlag ReadExampleFlagFromSections(const std::filesystem::path& path, FileSystem& files = RealFileSystem());

}  // namespace pkrverchk
