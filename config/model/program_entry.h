// The Exclude Programs page's entries: the text the user gave, a full path or a bare file name,
// kept exactly as entered. The list orders by file name first and by folder for equal names.
#pragma once

#include <cstdint>

#include "sorted_entry_list.h"
#include "text_compare.h"

namespace vorlix::cfg {

using ProgramEntry = Text;

// The part after the last backslash: the whole text when it has none. A view into entry.
TextView GetNamePart(const ProgramEntry& entry);
TextView GetNamePart(const ProgramEntry&& entry) = delete;

// The part before the last backslash; a root keeps its backslash ("C:\app.exe" gives "C:\",
// "\app.exe" gives "\"), and a text without a backslash gives the empty text. A view into entry.
TextView GetPathPart(const ProgramEntry& entry);
TextView GetPathPart(const ProgramEntry&& entry) = delete;

// By name part, then by path part, both compared without regard to the case of A-Z.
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
