// Popup help for single controls: F1 on a control (or a control picked with the caption's help
// button) shows that control's text from the help file's popup source. Each page and dialog keeps
// a table from its control ids to popup text ids, ended by a row whose control id is 0.
#pragma once

#include <windows.h>

#include <cstdint>

struct HelpIdPair {
  std::uint32_t controlId;
  std::uint32_t popupTextId;
};

// Shows the popup of the control that `helpInfo` names. TRUE when nothing needed showing (not a
// control, or a control without a row) or the popup appeared; FALSE when the help runtime showed
// nothing. The caller's WM_HELP counts as handled either way.
BOOL ShowHelpPopup(const HELPINFO& helpInfo, LPCWSTR popupSource, const HelpIdPair* table);
