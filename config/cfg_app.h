// The configuration program's application object: checks the system, then runs the settings sheet.
#pragma once

#include <windows.h>

#include <string>

#include "win_app.h"

class CCfgApp : public CWinApp {
 public:
  CCfgApp();

  // Runs the sheet; always FALSE, so the program ends when the sheet closes.
  BOOL InitInstance() override;

  // The source of the controls' popup help: the help file's "popup.txt".
  std::wstring m_strPopupHelpPath;

 protected:
  std::span<const CommandEntry> GetCommandMap() const override;
};
