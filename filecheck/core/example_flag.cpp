#include "example_flag.h"

#include <algorithm>
#include <cstring>
#include <vector>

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

std::int16_t Int16At(const unsigned char* bytes) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(bytes[0] | (bytes[1] << 8)));
}

// Two fixed-size loads instead of a call to memcmp: this test runs once per record.
bool IsRecordTag(const unsigned char* bytes) {
  std::uint32_t head = 0;
  std::uint16_t tail = 0;
  std::uint32_t tagHead = 0;
  std::uint16_t tagTail = 0;
  std::memcpy(&head, bytes, sizeof head);
  std::memcpy(&tail, bytes + sizeof head, sizeof tail);
  std::memcpy(&tagHead, kRecordTag, sizeof tagHead);
  std::memcpy(&tagTail, kRecordTag + sizeof tagHead, sizeof tagTail);
  return head == tagHead && tail == tagTail;
}

// The id of a record the walk only steps over: neither the example record nor one below 1, which
// ends the walk.
bool IsPlainRecordId(std::int16_t id) { return id >= 1 && id != kExampleRecordId; }

// 1 for the header of a plain record with no payload, else 0. Bitwise, without branches, so that
// the tests of several headers run side by side.
unsigned PlainEmptyRecord(const unsigned char* header) {
  return static_cast<unsigned>(IsRecordTag(header)) & static_cast<unsigned>(IsPlainRecordId(Int16At(header + kTagSize))) &
         static_cast<unsigned>(Int16At(header + kRecordHeaderSize - 2) == 0);
}

// A record of a smaller payload is walked through the buffer: reading its payload with the next
// headers costs less than the calls that would seek over it. After a larger one, only the next
// header is read.
constexpr std::int16_t kSmallPayload = 512;

// The bytes of one open file as the record walk asks for them, always forward. Headers of small
// records come out of one large read; after a large payload a seek and a read of just the header,
// so that a file of small records costs about one sequential read, and one of large records 16
// bytes per record.
class RecordWindow {
 public:
  explicit RecordWindow(FileReader& file) : file_(file) {}

  // Exactly `size` bytes at `position`, or null when the file ends before or a read fails. The
  // bytes stay valid until the next call.
  const unsigned char* Bytes(std::uint64_t position, std::size_t size, bool buffered) {
    if (position >= start_ && position - start_ + size <= filled_) return bytes_.data() + (position - start_);
    const std::uint64_t length = file_.Length();
    if (position > length || length - position < size) return nullptr;
    const std::size_t want =
        static_cast<std::size_t>(std::min<std::uint64_t>(buffered ? kRecordBufferSize : size, length - position));
    if (bytes_.size() < want) bytes_.resize(want);
    filled_ = 0;
    // A fill that follows the previous one needs no seek.
    if (file_.Position() != position && !file_.Seek(position)) return nullptr;
    if (!file_.ReadExact(bytes_.data(), want)) return nullptr;
    start_ = position;
    filled_ = want;
    return bytes_.data();
  }

  // Moves over a run of plain small records already in the buffer, in one tight loop; returns
  // the position of the first record the walk has to look at itself.
  std::uint64_t SkipSmallRecords(std::uint64_t position) const {
    // Runs of empty records eight at a time: where each record starts does not hang on the one
    // before, so the eight tests run side by side instead of one after the other.
    constexpr std::uint64_t kRunRecords = 8;
    constexpr std::uint64_t kRun = kRunRecords * kRecordHeaderSize;
    while (position >= start_ && position - start_ + kRun <= filled_) {
      const unsigned char* run = bytes_.data() + (position - start_);
      unsigned all = 1;
      for (std::uint64_t i = 0; i < kRunRecords; ++i) all &= PlainEmptyRecord(run + i * kRecordHeaderSize);
      if (all == 0) break;
      position += kRun;
    }
    while (position >= start_ && position - start_ + kRecordHeaderSize <= filled_) {
      const unsigned char* header = bytes_.data() + (position - start_);
      const std::int16_t id = Int16At(header + kTagSize);
      const std::int16_t payloadLength = Int16At(header + kRecordHeaderSize - 2);
      if (!IsRecordTag(header) || !IsPlainRecordId(id) || payloadLength < 0 || payloadLength >= kSmallPayload) {
        break;
      }
      position += kRecordHeaderSize + static_cast<std::uint64_t>(payloadLength);
    }
    return position;
  }

 private:
  FileReader& file_;
  std::vector<unsigned char> bytes_;
  std::uint64_t start_ = 0;
  std::size_t filled_ = 0;
};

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
  unsigned char fields[10];
  if (!file.ReadExact(fields, sizeof fields)) return std::nullopt;
  header.id = Int16At(fields);
  for (std::size_t i = 0; i < header.fields.size(); ++i) header.fields[i] = Int16At(fields + 2 + 2 * i);
  return header;
}

ExampleFlag ReadExampleFlagFromRecords(const std::filesystem::path& path, FileSystem& files) {
  ExampleFlag flag;
  std::unique_ptr<FileReader> file = files.Open(path);
  if (!file || file->Length() < kBodyOffset) return flag;
  const std::uint64_t length = file->Length();
  RecordWindow window(*file);
  bool buffered = false;
  std::uint64_t position = kBodyOffset;
  while (position < length) {
    if (buffered) {
      position = window.SkipSmallRecords(position);
      if (position >= length) break;
    }
    if (length - position < kTagSize) {
      flag.beep = true;
      return flag;
    }
    const std::size_t headerSize = static_cast<std::size_t>(std::min<std::uint64_t>(kRecordHeaderSize, length - position));
    const unsigned char* header = window.Bytes(position, headerSize, buffered);
    if (!header) return flag;
    if (std::memcmp(header, kRecordTag, kTagSize) != 0) {
      // The end tag or a foreign one.
      flag.beep = true;
      return flag;
    }
    // The record tag with its five fields cut off by the end of the file.
    if (headerSize < kRecordHeaderSize) return flag;
    const std::int16_t id = Int16At(header + kTagSize);
    const std::int16_t payloadLength = Int16At(header + kRecordHeaderSize - 2);
    if (id == kExampleRecordId) {
      const unsigned char* quartet = window.Bytes(position + kRecordHeaderSize, 8, false);
      if (quartet) flag.value = Int16At(quartet + 6);
      return flag;
    }
    if (id < 1) {
      flag.beep = true;
      return flag;
    }
    // A negative length would step back onto bytes already read and could loop for ever; every
    // step of the walk must move forward, so such a record ends it like a failed read.
    if (payloadLength < 0) return flag;
    buffered = payloadLength < kSmallPayload;
    position += kRecordHeaderSize + static_cast<std::uint64_t>(payloadLength);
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
