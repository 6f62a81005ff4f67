#include "ui_test_support.h"

#include <windows.h>
#include <commctrl.h>

#include "cfg_app.h"
#include "message_box.h"
#include "service_restart.h"
#include "string_resource.h"

namespace {

CCfgApp g_app;

constexpr UINT kStepIntervalMs = 30;

struct ModalRun {
  std::vector<ModalStep> steps;
  std::size_t next = 0;
  UINT_PTR timer = 0;
};
ModalRun* g_run = nullptr;

HWND ModalWindowOfThread() {
  const HWND found = FindThreadWindow([](HWND window) { return ::GetWindow(window, GW_OWNER) == nullptr; });
  return found != nullptr ? found : ::GetActiveWindow();
}

void CALLBACK OnStepTimer(HWND, UINT, UINT_PTR, DWORD) {
  if (g_run == nullptr) return;
  ModalRun& run = *g_run;
  ::KillTimer(nullptr, run.timer);
  const HWND window = ModalWindowOfThread();
  if (run.next < run.steps.size()) {
    run.steps[run.next++](window);
    run.timer = ::SetTimer(nullptr, 0, kStepIntervalMs, &OnStepTimer);
    return;
  }
  // Clean-up: whatever is still open is cancelled, and any question it asks is answered OK.
  if (window != nullptr) {
    SetMessageBoxResponderForTesting([](HWND, const std::wstring&, const std::wstring&, UINT) { return IDOK; });
    ::PostMessageW(window, WM_COMMAND, IDCANCEL, 0);
    run.timer = ::SetTimer(nullptr, 0, kStepIntervalMs, &OnStepTimer);
  }
}

}  // namespace

BoxRecorder::BoxRecorder(std::deque<int> initial) : answers(std::move(initial)) {
  SetMessageBoxResponderForTesting([this](HWND, const std::wstring& text, const std::wstring& caption, UINT type) {
    boxes.push_back({text, caption, type});
    if (next) {
      auto once = std::move(next);
      next = nullptr;
      return once();
    }
    if (answers.empty()) return IDOK;
    const int answer = answers.front();
    answers.pop_front();
    return answer;
  });
}

BoxRecorder::~BoxRecorder() { SetMessageBoxResponderForTesting(nullptr); }

INT_PTR RunModalWithSteps(const std::function<INT_PTR()>& run, std::vector<ModalStep> steps) {
  ModalRun modal{std::move(steps)};
  g_run = &modal;
  modal.timer = ::SetTimer(nullptr, 0, kStepIntervalMs, &OnStepTimer);
  const INT_PTR result = run();
  ::KillTimer(nullptr, modal.timer);
  g_run = nullptr;
  // Timer messages of this run that are still queued must not reach the next one.
  MSG msg;
  while (::PeekMessageW(&msg, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE)) {
  }
  return result;
}

void FakeService::Install() {
  SetServiceOperationsForTesting({[this] {
                                    calls.push_back("IsRunning");
                                    return running;
                                  },
                                  [this] {
                                    calls.push_back("Stop");
                                    if (onStop) onStop();
                                    running = false;
                                  },
                                  [this] {
                                    calls.push_back("Start");
                                    if (onStart) onStart();
                                    running = true;
                                  }});
}

FakeService::~FakeService() { SetServiceOperationsForTesting({}); }

CCfgApp& TestApp() { return g_app; }

MainWindowDuring::MainWindowDuring(CWnd& window) { g_app.m_pMainWnd = &window; }

MainWindowDuring::~MainWindowDuring() { g_app.m_pMainWnd = nullptr; }

std::wstring LoadText(UINT id) { return LoadResourceString(id); }

HWND FindThreadWindow(const std::function<bool(HWND)>& matches) {
  struct Search {
    const std::function<bool(HWND)>& matches;
    HWND found;
  } search{matches, nullptr};
  ::EnumThreadWindows(
      ::GetCurrentThreadId(),
      [](HWND window, LPARAM param) -> BOOL {
        auto& s = *reinterpret_cast<Search*>(param);
        if (!::IsWindowVisible(window) || !s.matches(window)) return TRUE;
        s.found = window;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

std::vector<HWND> VisibleWindowsOf(DWORD processId) {
  struct Search {
    DWORD pid;
    std::vector<HWND> found;
  } search{processId, {}};
  ::EnumWindows(
      [](HWND window, LPARAM param) -> BOOL {
        auto& s = *reinterpret_cast<Search*>(param);
        DWORD pid = 0;
        ::GetWindowThreadProcessId(window, &pid);
        if (pid == s.pid && ::IsWindowVisible(window)) s.found.push_back(window);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}
