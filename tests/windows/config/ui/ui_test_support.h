// Helpers of the sheet tests: message boxes answered and recorded, modal windows driven step by
// step from inside their own message loop, and a service stand-in that records its calls.
#pragma once

#include <windows.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "window_text.h"

struct ShownBox {
  std::wstring text;
  std::wstring caption;
  UINT type;
};

// Answers every message box of the program while it lives: from `answers` in order, then IDOK.
class BoxRecorder {
 public:
  explicit BoxRecorder(std::deque<int> answers = {});
  BoxRecorder(const BoxRecorder&) = delete;
  BoxRecorder& operator=(const BoxRecorder&) = delete;
  ~BoxRecorder();

  std::vector<ShownBox> boxes;
  std::deque<int> answers;
  // Runs instead of answering the next box (once), e.g. to fail inside a question.
  std::function<int()> next;
};

// One step runs per timer tick inside the modal loop, so that what a step posts is handled before
// the next step. `window` is the modal window of the thread (the sheet or the dialog).
using ModalStep = std::function<void(HWND window)>;
// Runs `run` (a DoModal) while the steps are played; closes what is still open afterwards.
INT_PTR RunModalWithSteps(const std::function<INT_PTR()>& run, std::vector<ModalStep> steps);

// The service as the sheet sees it: a running flag and the calls made.
struct FakeService {
  bool running = false;
  std::vector<std::string> calls;
  std::function<void()> onStop;
  std::function<void()> onStart;
  void Install();
  ~FakeService();
};

class CCfgApp;
// The program's application object, alive for the whole test run as in the program.
CCfgApp& TestApp();

class CWnd;
// `window` is the program's main window for a scope, as the sheet is while the program runs: the
// modal dialogs and message boxes find their owner there.
class MainWindowDuring {
 public:
  explicit MainWindowDuring(CWnd& window);
  MainWindowDuring(const MainWindowDuring&) = delete;
  MainWindowDuring& operator=(const MainWindowDuring&) = delete;
  ~MainWindowDuring();
};

std::wstring LoadText(UINT id);
using vorlix::win::WindowText;
// The top-level, visible windows of a process.
std::vector<HWND> VisibleWindowsOf(DWORD processId);

// The first visible top-level window of this thread that `matches`, or none.
HWND FindThreadWindow(const std::function<bool(HWND)>& matches);
