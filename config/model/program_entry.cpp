#include "program_entry.h"

namespace vorlix::cfg {

namespace {

constexpr Char kBackslash = u'\\';
constexpr Char kSlash = u'/';
constexpr Char kDriveColon = u':';

bool IsSeparator(Char c) { return c == kBackslash || c == kSlash; }

}  // namespace

// As PathStripPathW: the name begins after the last backslash, slash or drive colon that has a
// character other than a separator after it, so a trailing separator stays with the name.
TextView GetNamePart(const ProgramEntry& entry) {
  std::size_t nameStart = 0;
  for (std::size_t i = 0; i + 1 < entry.size(); ++i) {
    if ((IsSeparator(entry[i]) || entry[i] == kDriveColon) && !IsSeparator(entry[i + 1])) nameStart = i + 1;
  }
  return TextView(entry).substr(nameStart);
}

// As PathRemoveFileSpecW, which knows only the backslash: one or two leading backslashes (a root or
// a network name) and a drive with its backslash are never cut; the rest is cut at the last
// backslash. A text whose cut would remove nothing is kept whole.
TextView GetPathPart(const ProgramEntry& entry) {
  std::size_t i = 0;
  if (i < entry.size() && entry[i] == kBackslash) ++i;
  if (i < entry.size() && entry[i] == kBackslash) ++i;
  std::size_t cut = i;
  for (; i < entry.size(); ++i) {
    if (entry[i] == kBackslash) {
      cut = i;
    } else if (entry[i] == kDriveColon) {
      // The unit after the colon is passed over unseen, a backslash there kept as the root's.
      cut = ++i;
      if (i < entry.size() && entry[i] == kBackslash) ++cut;
    }
  }
  return TextView(entry).substr(0, cut < entry.size() ? cut : entry.size());
}

bool ProgramEntryLess::operator()(const ProgramEntry& a, const ProgramEntry& b) const {
  const int byName = CompareNamesNoCase(GetNamePart(a), GetNamePart(b));
  if (byName != 0) return byName < 0;
  return CompareNamesNoCase(GetPathPart(a), GetPathPart(b)) < 0;
}

}  // namespace vorlix::cfg
