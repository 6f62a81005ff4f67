#include "program_entry.h"

namespace vorlix::cfg {

namespace {

constexpr Char kBackslash = u'\\';

// "" (the text began with the backslash) or a drive such as "C:": the folder is a root, which the
// shell writes with its backslash.
bool IsRootBeforeBackslash(TextView before) { return before.empty() || (before.size() == 2 && before[1] == u':'); }

}  // namespace

TextView GetNamePart(const ProgramEntry& entry) {
  const std::size_t last = entry.rfind(kBackslash);
  if (last == Text::npos) return entry;
  return TextView(entry).substr(last + 1);
}

TextView GetPathPart(const ProgramEntry& entry) {
  const std::size_t last = entry.rfind(kBackslash);
  if (last == Text::npos) return {};
  const TextView before = TextView(entry).substr(0, last);
  if (IsRootBeforeBackslash(before)) return TextView(entry).substr(0, last + 1);
  return before;
}

bool ProgramEntryLess::operator()(const ProgramEntry& a, const ProgramEntry& b) const {
  const int byName = CompareNoCaseAtoZ(GetNamePart(a), GetNamePart(b));
  if (byName != 0) return byName < 0;
  return CompareNoCaseAtoZ(GetPathPart(a), GetPathPart(b)) < 0;
}

}  // namespace vorlix::cfg
