// Sequential text reading of package files: lines that end at a carriage return (a line feed
// after it belongs to the ending, a line feed alone does not end a line) and comma-separated
// fields. Only a bounded head of each line is kept, so a file without line ends costs no memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "file_access.h"

namespace pkrverchk {

struct TextLine {
  std::uint64_t leadingSpaces = 0;
  std::string head;  // the line after its leading spaces, at most kHeadLimit bytes
  bool nonSpaceBeyondHead = false;

  static constexpr std::size_t kHeadLimit = 1024;

  bool EmptyWhenTrimmed() const;
  // Spaces removed at both ends; no value when the trimmed line is longer than the kept head.
  std::optional<std::string> Trimmed() const;
  // The first `count` bytes of the untrimmed line (fewer when the line is shorter).
  std::string RawPrefix(std::size_t count) const;
};

// Whether more of a line, beyond the part read so far, can still change what is made of the file.
class LineNeed {
 public:
  virtual bool WantsMore(const TextLine& line) const = 0;

 protected:
  ~LineNeed() = default;
};

class TextReader {
 public:
  explicit TextReader(FileReader& file) : file_(file), buffer_(kReadBlockSize) {}

  // No value at the end of the file. With `need`, the line is read only while it wants more; the
  // rest of a line cut short stays unread.
  std::optional<TextLine> ReadLine(const LineNeed* need = nullptr);
  // The next field: leading spaces skipped, up to a comma or the end of the line, quotes
  // removed. No value at the end of the file. Read no further than its kept value: what follows
  // a closing quote, or the head limit, cannot change it and stays unread.
  std::optional<std::string> ReadField();

 private:
  std::optional<unsigned char> Next();
  std::optional<unsigned char> Peek();
  void SkipLineFeedAfterCarriageReturn();

  FileReader& file_;
  // On the heap: a block this large does not belong on the window thread's stack.
  std::vector<unsigned char> buffer_;
  std::size_t size_ = 0;
  std::size_t at_ = 0;
};

// The first `count` characters of `bytes` in the code page (double-byte code pages have
// characters of two bytes), ASCII letters in upper case.
std::string FirstCharactersUpper(std::string_view bytes, std::size_t count, unsigned codePage);

}  // namespace pkrverchk
