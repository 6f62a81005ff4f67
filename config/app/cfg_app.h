// The configuration program's application object: checks the system, then runs the settings sheet.
#pragma once

#include <windows.h>

#include <string>

#include "popup_help.h"
#include "win_app.h"

class CCfgApp : public CWinApp {
 public:
  CCfgApp();

  // Runs the sheet; always FALSE, so the program ends when the sheet closes.
  BOOL InitInstance() override;

  // F1 on a control of a page or dialog: its popup from the help file, by `table`.
  BOOL ShowControlHelp(const HELPINFO* helpInfo, const HelpIdPair* table) const;

  // The source of the controls' popup help: the help file's "popup.txt".
  std::wstring m_strPopupHelpPath;

 protected:
  std::span<const CommandEntry> GetCommandMap() const override;
};
