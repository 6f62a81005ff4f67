// How the system compares names, in the two ways the simulated desktop needs: registry value and
// key names, and window class names, fold A to Z only; lstrcmpiW, which the hook's lists compare
// with, folds further letters and passes over characters without weight.
#pragma once

#include <string>

namespace vorlix::hook::sim {

inline char16_t FoldCase(char16_t c) { return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c - u'A' + u'a') : c; }
bool EqualFolded(const std::u16string& a, const std::u16string& b);

// lstrcmpiW(a, b) == 0: letters beyond A to Z fold too, and characters without weight (a zero-width
// space, a soft hyphen) do not count. Modelled for Latin-1 and Greek capitals and those two
// characters. Works on the terminated text without building strings: the benchmarks should measure
// the logic's comparisons, not the sim's.
bool EqualAsSystem(const char16_t* a, const char16_t* b);

}  // namespace vorlix::hook::sim
