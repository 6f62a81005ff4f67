// Respellings that the registry holds as one value name, since it folds letter case across
// Unicode; the lists take each pair for one entry too. Shared by the in-memory tests and those on
// the real registry, which must agree.
#pragma once

#include "text_compare.h"

namespace vorlix::cfg::test {

struct Respelling {
  Text stored;
  Text edited;
};

inline const Respelling kRespellings[] = {
    {u"\u00C9cran.exe", u"\u00E9cran.exe"},
    {u"C:\\Users\\J\u00FCrgen\\a.exe", u"C:\\USERS\\J\u00DCRGEN\\a.exe"},
    {u"edit", u"Edit"},
};

}  // namespace vorlix::cfg::test
