// What the text steps of the identification compare a file's lines with, and so how much of a
// line can still matter to them. A file without line ends (a disk image, a log with line feeds
// only) is read only until its first line can be no kind's any more, not to its end.
#pragma once

#include <cstddef>
#include <string_view>

#include "text_lines.h"

namespace pkrverchk {

// Whole first lines, apart from the spaces around them.
inline constexpr std::string_view kWorkspaceLine = "XPS Peakmere Workspace";
inline constexpr std::string_view kTransmissionLine = "XPS Peakmere Transmission";
inline constexpr std::string_view kDosDataLine = "Peakmere data";
inline constexpr std::string_view kLayersModelLine = "XPS Layers Model";
// The one kind matched on the start of the untrimmed first line.
inline constexpr std::string_view kLibrarySourcePrefix = "PKR Library:";
// Old transmission files: the first line that is neither a comment nor blank begins with a code.
inline constexpr std::string_view kOldTransmissionCodes[] = {"POL", "EXP", "NPL", "TAB", "UNI"};
inline constexpr std::size_t kOldTransmissionCodeLength = 3;
inline constexpr char kCommentMark = '#';

// Lines that the search for an old transmission code passes over, to their ends.
bool IsSkippedLine(const TextLine& line);

// The first line: it may still be a keyword line (with any number of spaces around the keyword),
// the library source line (whose version is on the next line), a comment or a blank line, or
// else only its first characters are ever looked at.
class FirstLineNeed final : public LineNeed {
 public:
  bool WantsMore(const TextLine& line) const override;
};

// A line after a first one that the search for a code passed over: a comment or blank line is
// passed over too, any other is decided by its first characters.
class LaterLineNeed final : public LineNeed {
 public:
  bool WantsMore(const TextLine& line) const override;
};

}  // namespace pkrverchk
