// The application object: the program's start-up, its help file, the idle work and the input
// filtering of message loops that the framework runs itself.
#pragma once

#include <windows.h>

#include <span>
#include <string>

class CWnd;

class CWinApp {
 public:
  explicit CWinApp(LPCWSTR appName = nullptr);
  CWinApp(const CWinApp&) = delete;
  CWinApp& operator=(const CWinApp&) = delete;
  virtual ~CWinApp();

  // Runs once at start-up; FALSE ends the program at once.
  virtual BOOL InitInstance();
  virtual int ExitInstance();
  // The message loop of a program that keeps running after InitInstance; returns at WM_QUIT.
  virtual int Run();
  // Offers a message of a loop to the windows it is for, innermost first; TRUE consumes it.
  virtual BOOL PreTranslateMessage(MSG* msg);
  // Work for idle moments; returns TRUE while there is more to do with a higher count.
  virtual BOOL OnIdle(LONG count);

  // Commands that no window handled (ID_HELP, ...). True when the application handled it.
  bool OnCmdMsg(UINT id);
  // Whether the application has a handler for a command; the framework gives sheets and pages a
  // Help button exactly when ID_HELP is handled.
  bool HandlesCommand(UINT id) const;

  // The help file becomes the program's path with the extension ".CHM".
  void EnableHtmlHelp();
  // Opens the help file: at a context id, or at its default topic for context 0.
  void HtmlHelp(DWORD_PTR context);

  CWnd* m_pMainWnd = nullptr;
  std::wstring m_strAppName;
  std::wstring m_strHelpFilePath;

 protected:
  // The framework's help command: the help topic of the active window of the program.
  void OnHelp();

  struct CommandEntry {
    UINT id;
    void (CWinApp::*handler)();
  };
  // The application's command map; the base has none.
  virtual std::span<const CommandEntry> GetCommandMap() const { return {}; }

  int m_nExitCode = 0;

 private:
  CWinApp* m_pPreviousApp;
};

CWinApp* AfxGetApp();

// The exit code of a program whose start-up or message loop failed with an error, which has
// been reported in the stop-icon box.
inline constexpr int kExitStartupFailed = 1;

// The program's entry: InitInstance, then ExitInstance's exit code.
int AfxWinMain();
