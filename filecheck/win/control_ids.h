// Control ids of the check window, shared with the tests that drive it.
#pragma once

namespace pkrverchk::ids {

// Above IDOK and IDCANCEL: the dialog keyboard handling sends those for Enter and Escape.
inline constexpr int kFileName = 1001;
inline constexpr int kInfoFirst = 1010;  // txtInfo (0) to (2)
inline constexpr int kPromptFirst = 1020;  // lblPrompt (0) to (4)
inline constexpr int kExample = 1030;
inline constexpr int kOpen = 1031;
inline constexpr int kBrowse = 1032;

inline constexpr int kInfoType = 0;
inline constexpr int kInfoProgramVersion = 1;
inline constexpr int kInfoDataVersion = 2;
inline constexpr int kPromptProgramVersion = 1;

inline constexpr unsigned kOwnVersionTimer = 1;

}  // namespace pkrverchk::ids
