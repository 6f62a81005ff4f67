// The Exclude Programs page's entries: the text the user gave, a full path or a bare file name,
// kept exactly as entered. The list orders by file name first and by folder for equal names.
#pragma once

#include <cstdint>

#include "sorted_entry_list.h"
#include "text_compare.h"

namespace vorlix::cfg {

using ProgramEntry = Text;

// The file name as the shell's PathStripPathW gives it: the part after the last backslash, slash or
// drive colon that is followed by a character other than a separator; the whole text when there is none
// ("C:/Tools/app.exe" and "C:app.exe" give "app.exe", "C:\Tools\" gives "Tools\"). A view into entry.
TextView GetNamePart(const ProgramEntry& entry);
TextView GetNamePart(const ProgramEntry&& entry) = delete;

// The folder as the shell's PathRemoveFileSpecW gives it: the part before the last backslash, where a
// root keeps its backslash ("C:\app.exe" gives "C:\", "\app.exe" gives "\", "\\app.exe" gives
// "\\") and a drive ends the folder ("C:app.exe" and "C:/Tools/app.exe" give "C:"); a text without
// either gives the empty text. A view into entry.
TextView GetPathPart(const ProgramEntry& entry);
TextView GetPathPart(const ProgramEntry&& entry) = delete;

// By name part, then by path part, both compared as the registry matches names (text_compare.h).
struct ProgramEntryLess {
  bool operator()(const ProgramEntry& a, const ProgramEntry& b) const;
};

// The value is named by the text; its data mean nothing to the hook library and are written as 0.
struct ProgramValueMapping {
  static const Text& ValueName(const ProgramEntry& entry) { return entry; }
  static std::uint32_t ValueData(const ProgramEntry&) { return 0; }
  static ProgramEntry FromValue(Text name, std::uint32_t) { return name; }
};

using ProgramList = SortedEntryList<ProgramEntry, ProgramEntryLess, ProgramValueMapping>;

}  // namespace vorlix::cfg
