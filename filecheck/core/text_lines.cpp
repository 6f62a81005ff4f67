#include "text_lines.h"

#include <algorithm>

namespace pkrverchk {
namespace {

constexpr unsigned char kCarriageReturn = '\r';
constexpr unsigned char kLineFeed = '\n';
constexpr unsigned char kSpace = ' ';
constexpr unsigned char kComma = ',';
constexpr unsigned char kQuote = '"';

bool IsLeadByte(unsigned codePage, unsigned char byte) {
  switch (codePage) {
    case 932:  // Japanese Shift-JIS
      return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
    case 936:  // Simplified Chinese GBK
    case 949:  // Korean
    case 950:  // Traditional Chinese Big5
      return byte >= 0x81 && byte <= 0xFE;
    default:
      return false;
  }
}

}  // namespace

bool TextLine::EmptyWhenTrimmed() const {
  if (nonSpaceBeyondHead) return false;
  return head.find_first_not_of(static_cast<char>(kSpace)) == std::string::npos;
}

std::optional<std::string> TextLine::Trimmed() const {
  if (nonSpaceBeyondHead) return std::nullopt;
  const std::size_t last = head.find_last_not_of(static_cast<char>(kSpace));
  return last == std::string::npos ? std::string() : head.substr(0, last + 1);
}

std::string TextLine::RawPrefix(std::size_t count) const {
  const std::size_t spaces = static_cast<std::size_t>(std::min<std::uint64_t>(leadingSpaces, count));
  std::string prefix(spaces, static_cast<char>(kSpace));
  prefix += head.substr(0, count - spaces);
  return prefix;
}

std::optional<unsigned char> TextReader::Peek() {
  if (at_ == size_) {
    // A file without line ends is read to its end as one line: in blocks, and no read past it.
    size_ = file_.AtEnd() ? 0 : file_.ReadSome(buffer_.data(), buffer_.size());
    at_ = 0;
    if (size_ == 0) return std::nullopt;
  }
  return buffer_[at_];
}

std::optional<unsigned char> TextReader::Next() {
  const std::optional<unsigned char> byte = Peek();
  if (byte) ++at_;
  return byte;
}

void TextReader::SkipLineFeedAfterCarriageReturn() {
  if (Peek() == kLineFeed) ++at_;
}

std::optional<TextLine> TextReader::ReadLine(const LineNeed* need) {
  if (!Peek()) return std::nullopt;
  TextLine line;
  bool inLeadingSpaces = true;
  while (const std::optional<unsigned char> byte = Next()) {
    if (*byte == kCarriageReturn) {
      SkipLineFeedAfterCarriageReturn();
      break;
    }
    if (inLeadingSpaces && *byte == kSpace) {
      ++line.leadingSpaces;
      continue;
    }
    inLeadingSpaces = false;
    // Asked only when the line's kept part changes: the answer cannot change otherwise.
    bool changed = true;
    if (line.head.size() < TextLine::kHeadLimit) {
      line.head += static_cast<char>(*byte);
    } else if (*byte != kSpace && !line.nonSpaceBeyondHead) {
      line.nonSpaceBeyondHead = true;
    } else {
      changed = false;
    }
    if (changed && need != nullptr && !need->WantsMore(line)) break;
  }
  return line;
}

std::optional<std::string> TextReader::ReadField() {
  if (!Peek()) return std::nullopt;
  while (Peek() == kSpace) ++at_;
  std::string field;
  const auto kept = [&field](unsigned char byte) {
    field += static_cast<char>(byte);
    return field.size() < TextLine::kHeadLimit;
  };
  if (Peek() == kQuote) {
    ++at_;
    while (const std::optional<unsigned char> byte = Next()) {
      if (*byte == kQuote || !kept(*byte)) break;
    }
    // What follows a closing quote up to the field's end is not part of the field.
    return field;
  }
  while (const std::optional<unsigned char> byte = Next()) {
    if (*byte == kComma) break;
    if (*byte == kCarriageReturn) {
      SkipLineFeedAfterCarriageReturn();
      break;
    }
    if (!kept(*byte)) break;
  }
  const std::size_t last = field.find_last_not_of(static_cast<char>(kSpace));
  field.erase(last == std::string::npos ? 0 : last + 1);
  return field;
}

std::string FirstCharactersUpper(std::string_view bytes, std::size_t count, unsigned codePage) {
  std::string result;
  std::size_t at = 0;
  for (std::size_t characters = 0; characters < count && at < bytes.size(); ++characters) {
    const auto byte = static_cast<unsigned char>(bytes[at]);
    const std::size_t width = (IsLeadByte(codePage, byte) && at + 1 < bytes.size()) ? 2 : 1;
    for (std::size_t i = 0; i < width; ++i) {
      char c = bytes[at + i];
      if (width == 1 && c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
      result += c;
    }
    at += width;
  }
  return result;
}

}  // namespace pkrverchk
