#include "text_rules.h"

namespace pkrverchk {
namespace {

constexpr std::string_view kWholeLines[] = {kWorkspaceLine, kTransmissionLine, kDosDataLine, kLayersModelLine};
// The bytes of a line's first kOldTransmissionCodeLength characters: two each in a double-byte
// code page.
constexpr std::size_t kCodeBytes = 2 * kOldTransmissionCodeLength;

// The head, so far, is the start of `keyword` or `keyword` followed by spaces only.
bool MayStillBe(std::string_view head, std::string_view keyword) {
  if (head.size() <= keyword.size()) return keyword.starts_with(head);
  return head.starts_with(keyword) && head.find_first_not_of(' ', keyword.size()) == std::string_view::npos;
}

bool MayStillBeAKindsLine(const TextLine& line) {
  if (!line.nonSpaceBeyondHead) {
    for (const std::string_view keyword : kWholeLines) {
      if (MayStillBe(line.head, keyword)) return true;
    }
  }
  // Matched or not yet decided: once it matches, the version is the next line's field.
  if (line.leadingSpaces != 0) return false;
  const std::string_view head = line.head;
  return head.size() <= kLibrarySourcePrefix.size() ? kLibrarySourcePrefix.starts_with(head)
                                                     : head.starts_with(kLibrarySourcePrefix);
}

bool CodeStillUnread(const TextLine& line) { return line.leadingSpaces + line.head.size() < kCodeBytes; }

}  // namespace

bool IsSkippedLine(const TextLine& line) {
  return (line.leadingSpaces == 0 && !line.head.empty() && line.head.front() == kCommentMark) ||
         line.EmptyWhenTrimmed();
}

bool FirstLineNeed::WantsMore(const TextLine& line) const {
  return IsSkippedLine(line) || MayStillBeAKindsLine(line) || CodeStillUnread(line);
}

bool LaterLineNeed::WantsMore(const TextLine& line) const { return IsSkippedLine(line) || CodeStillUnread(line); }

}  // namespace pkrverchk
