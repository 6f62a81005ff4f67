// frmPKRverChk: the one window of PKRverChk. Its events run the check steps; the identification
// itself is the portable core.
#pragma once

#include <windows.h>
#include <shellapi.h>

#include <array>
#include <exception>
#include <memory>
#include <string>

#include "browse_dialog.h"
#include "file_check_result.h"
#include "regional_settings.h"
#include "unique_handle.h"
#include "window_base.h"
#include "window_dpi.h"

namespace pkrverchk {

class CheckWindow : public vorlix::win::WindowBase<CheckWindow> {
  // Only Create makes windows: the object must exist before the system sends its first message.
  struct ConstructionKey {
    explicit ConstructionKey() = default;
  };

 public:
  // quitOnClose: closing the window ends the thread's message loop (the program), not a test.
  static std::unique_ptr<CheckWindow> Create(HINSTANCE instance, RegionalSettings regional, bool quitOnClose);
  CheckWindow(ConstructionKey, HINSTANCE instance, RegionalSettings regional, bool quitOnClose);
  ~CheckWindow();
  // The window sees keystrokes before its controls: call for every message of the loop, and do
  // not dispatch a message for which it returns true.
  bool PreTranslateMessage(MSG& message);

  // For tests: whether a txtInfo box shows the "applies" (window) background.
  bool InfoApplies(int index) const { return infoApplies_[static_cast<std::size_t>(index)]; }
  UINT Dpi() const { return dpi_; }

 private:
  friend class vorlix::win::WindowBase<CheckWindow>;
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
  void OnFinalMessage();
  void ReportUncaught(std::exception_ptr error) noexcept;

  void OnCreate();
  void OnActivate(UINT state, bool minimized);
  void RestoreFocus();
  void OnCommand(int id, int code);
  void OnDropFiles(HDROP drop);
  void OnTimer();
  void OnDpiChanged(UINT dpi, const RECT& suggested);
  LRESULT OnControlColour(HDC dc, HWND control);

  void OnEnter();
  void OnBrowse();
  void OnOpen();
  void OnExampleClicked();
  void OnProgramVersionDoubleClick();

  // Steps shared by the events.
  void CheckAndReport();
  CheckFailure RunCheck();
  void ClearResult();
  void ShowResult(const FileCheckResult& result);
  void EnableOpen(OpenAction action);
  void ShowExampleState();
  void ShowOwnVersion();
  void RestoreProgramVersion();
  void SetInfo(int index, const std::wstring& text, bool applies);
  // "Error <number>", the description, and the path it is about when there is one, a line each.
  void ReportFailure(int number, const std::string& description, const std::wstring& path = {});
  void LetPendingEventsRun();

  void CreateControls();
  void LayOut();
  void CreateFonts();
  HWND Control(int id) const { return ::GetDlgItem(Handle(), id); }

  HINSTANCE instance_;
  RegionalSettings regional_;
  bool quitOnClose_;
  vorlix::win::UniqueFont controlFont_;
  vorlix::win::UniqueFont windowFont_;
  UINT dpi_ = vorlix::win::kBaseDpi;
  // A child control, borrowed: the control the focus was in when the window was last deactivated.
  HWND focusedControl_ = nullptr;

  std::wstring currentPath_;
  OpenAction openAction_ = OpenAction::None;
  ExampleState exampleState_ = ExampleState::NotTested;
  std::wstring savedProgramVersion_;
  bool timerRunning_ = false;
  std::array<bool, 3> infoApplies_{true, false, true};
  BrowseDialog browse_;
};

}  // namespace pkrverchk
