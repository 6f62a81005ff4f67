// The window finder in the Add/Edit window class rule dialog, driven by messages as the mouse and
// keyboard would send them, over the windows of the end-to-end fixture program: a real foreign
// process, since the program's own windows are never picked.
#include <gtest/gtest.h>

#include <windows.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "add_wnd_class.h"
#include "resource.h"
#include "scratch_folder.h"
#include "ui_test_support.h"
#include "kernel_objects.h"
#include "unique_handle.h"
#include "window_finder.h"

namespace {

// What the fixture takes to end once ended, on a loaded machine.
constexpr DWORD kFixtureEndWaitMs = 10000;

std::wstring ProgramFolder() {
  wchar_t path[MAX_PATH] = {};
  ::GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring folder = path;
  return folder.substr(0, folder.find_last_of(L'\\'));
}

std::string ReadWholeFile(const std::wstring& path) {
  const vorlix::win::UniqueFile file(::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                                   nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  std::string text;
  if (!file) return text;
  char buffer[4096];
  DWORD read = 0;
  while (::ReadFile(file.get(), buffer, sizeof buffer, &read, nullptr) && read != 0) text.append(buffer, read);
  return text;
}

// The fixture program with its windows' screen rectangles, as it logs them.
class FixtureProgram {
 public:
  bool Start() {
    path_ = ProgramFolder() + L"\\wheel_fixture.exe";
    log_ = logFolder_ / L"finder_fixture.log";
    std::wstring command = L"\"" + path_ + L"\" " + log_;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    if (!::CreateProcessW(path_.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info)) {
      return false;
    }
    process_.reset(info.hProcess);
    ::CloseHandle(info.hThread);
    for (int wait = 0; wait < 300; ++wait) {
      if (ReadRectangles()) return true;
      ::Sleep(100);
    }
    return false;
  }
  ~FixtureProgram() {
    if (process_) {
      ::TerminateProcess(process_.get(), 0);
      ::WaitForSingleObject(process_.get(), kFixtureEndWaitMs);
    }
  }

  const std::wstring& Path() const { return path_; }
  // A point inside the named window, clear of its children.
  POINT Inside(const std::string& name, int dx = 12, int dy = 12) const {
    const RECT& r = rects_.at(name);
    return {r.left + dx, r.top + dy};
  }
  RECT Rect(const std::string& name) const { return rects_.at(name); }

 private:
  bool ReadRectangles() {
    const std::string text = ReadWholeFile(log_);
    if (text.find("ready") == std::string::npos) return false;
    std::istringstream lines(text);
    std::string word, name;
    while (lines >> word) {
      if (word != "rect") continue;
      RECT r{};
      lines >> name >> r.left >> r.top >> r.right >> r.bottom;
      rects_[name] = r;
    }
    return !rects_.empty();
  }

  // Declared before the process, so that the log goes only once the fixture has ended.
  vorlix::test::ScratchFolder logFolder_{L"finder_fixture"};
  std::wstring path_, log_;
  vorlix::win::UniqueProcess process_;
  std::map<std::string, RECT> rects_;
};

FixtureProgram* g_fixture = nullptr;

// Beside the fixture's main window (20, 20 to 920, 500), so no pick lands on the dialog by chance.
constexpr int kDialogX = 940;
constexpr int kDialogY = 40;

// The controls that the pick hides: everything between the finder icon and Cancel.
constexpr int kLowerControls[] = {IDC_WHEEL_ALWAYS, IDC_WHEEL_IFSCROLLBAR, IDC_WHEEL_NEVER, IDC_TRANSLATE,
                                  IDC_FOCUS_DEFAULT, IDC_FOCUS_YES,        IDC_FOCUS_NO,    IDOK};

int VisibleLowerControls(HWND dialog) {
  int count = 0;
  for (int id : kLowerControls) count += ::IsWindowVisible(::GetDlgItem(dialog, id)) ? 1 : 0;
  return count;
}
int EnabledLowerControls(HWND dialog) {
  int count = 0;
  for (int id : kLowerControls) count += ::IsWindowEnabled(::GetDlgItem(dialog, id)) ? 1 : 0;
  return count;
}

std::wstring NameShown(HWND dialog) { return WindowText(::GetDlgItem(dialog, IDC_CLASSNAME)); }

RECT WindowRect(HWND window) {
  RECT r{};
  ::GetWindowRect(window, &r);
  return r;
}
bool SameRect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// The left button goes down on the finder icon, as the user starts a pick.
void PressFinder(HWND dialog) {
  ::PostMessageW(::GetDlgItem(dialog, IDC_FINDER), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(4, 4));
}
// The cursor goes to `screen`; the dialog holding the capture hears of it.
void MoveTo(HWND dialog, POINT screen) {
  ::SetCursorPos(screen.x, screen.y);
  POINT client = screen;
  ::ScreenToClient(dialog, &client);
  ::PostMessageW(dialog, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(client.x, client.y));
}
void Release(HWND dialog) { ::PostMessageW(dialog, WM_LBUTTONUP, 0, 0); }

POINT CenterOf(HWND window) {
  const RECT r = WindowRect(window);
  return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

// Holds Shift and Ctrl in this thread's key state, as GetKeyState sees them, until released.
class HeldKeys {
 public:
  HeldKeys(bool shift, bool ctrl) { Set(shift, ctrl); }
  HeldKeys(const HeldKeys&) = delete;
  HeldKeys& operator=(const HeldKeys&) = delete;
  ~HeldKeys() { Set(false, false); }
  static void Set(bool shift, bool ctrl) {
    BYTE state[256] = {};
    ::GetKeyboardState(state);
    const BYTE shiftBits = shift ? 0x80 : 0, ctrlBits = ctrl ? 0x80 : 0;
    state[VK_SHIFT] = state[VK_LSHIFT] = shiftBits;
    state[VK_CONTROL] = state[VK_LCONTROL] = ctrlBits;
    ::SetKeyboardState(state);
  }
};

class WindowFinderTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Off the fixture's place before its windows appear, wherever an earlier program left the
    // pointer: windows that appear under it queue crossing events as well.
    SettleCursorAt({kDialogX + 4, kDialogY + 4});
    g_fixture = new FixtureProgram;
    if (!g_fixture->Start()) {
      delete g_fixture;
      g_fixture = nullptr;
      return;
    }
    SettleCursorAt({kDialogX + 4, kDialogY + 4});
  }
  // The fixture's windows appearing under the pointer queue crossing events that carry the pointer's
  // old place; handled late, they would move the cursor back over a fixture window in the middle of
  // a pick. Put it on clear desktop and wait until it stays there.
  static void SettleCursorAt(POINT p) {
    int steady = 0;
    for (int wait = 0; wait < 100 && steady < 5; ++wait) {
      ::SetCursorPos(p.x, p.y);
      ::Sleep(50);
      POINT now{};
      ::GetCursorPos(&now);
      steady = (now.x == p.x && now.y == p.y) ? steady + 1 : 0;
    }
  }
  static void TearDownTestSuite() {
    delete g_fixture;
    g_fixture = nullptr;
  }
  void SetUp() override {
    ASSERT_NE(g_fixture, nullptr) << "the fixture program did not start";
    SetInvertFrameObserverForTesting([this](HWND window) { inverted.push_back(window); });
  }
  void TearDown() override {
    SetInvertFrameObserverForTesting(nullptr);
    HeldKeys::Set(false, false);
  }
  static void Park(HWND dialog) {
    ::SetWindowPos(dialog, nullptr, kDialogX, kDialogY, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  }
  static HWND FixtureWindowAt(POINT p) { return WindowFromScreenPoint(p); }

  std::vector<HWND> inverted;
};

TEST_F(WindowFinderTest, TheNameFollowsShiftAndCtrl) {
  struct Case {
    bool shift, ctrl;
    std::wstring qualifier;  // before "Edit"
  };
  const std::wstring path = g_fixture->Path();
  const Case cases[] = {{false, false, L""},
                        {true, false, L"<wheel_fixture.exe>\\"},
                        {false, true, L"<" + path + L">\\"},
                        {true, true, L"<" + path + L">\\"}};
  for (const Case& c : cases) {
    CAddWndClass dialog(IDS_TITLE_EDIT, L"Old", 0x10000);
    std::wstring duringPick, afterRelease;
    const INT_PTR result = RunModalWithSteps(
        [&] { return dialog.DoModal(); },
        {[&](HWND window) {
           Park(window);
           PressFinder(window);
         },
         [&](HWND window) {
           HeldKeys::Set(c.shift, c.ctrl);
           MoveTo(window, g_fixture->Inside("edit"));
         },
         [&](HWND window) {
           duringPick = NameShown(window);
           Release(window);
         },
         [&](HWND window) {
           afterRelease = NameShown(window);
           HeldKeys::Set(false, false);
           ::PostMessageW(window, WM_COMMAND, IDOK, 0);
         }});
    const std::wstring expected = c.qualifier + L"Edit";
    EXPECT_EQ(duringPick, expected) << c.shift << c.ctrl;
    EXPECT_EQ(afterRelease, expected) << c.shift << c.ctrl;
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(dialog.m_strClassName, expected);
  }
}

TEST_F(WindowFinderTest, ShiftAndCtrlRenameAtOnceWithoutAMove) {
  CAddWndClass dialog(IDS_TITLE_ADD, L"", 0x10000);
  std::vector<std::wstring> names;
  RunModalWithSteps([&] { return dialog.DoModal(); },
                    {[&](HWND window) {
                       Park(window);
                       PressFinder(window);
                     },
                     [&](HWND window) { MoveTo(window, g_fixture->Inside("bare")); },
                     [&](HWND window) {
                       names.push_back(NameShown(window));
                       HeldKeys::Set(true, false);
                       ::PostMessageW(::GetFocus(), WM_KEYDOWN, VK_SHIFT, 0);
                     },
                     [&](HWND window) {
                       names.push_back(NameShown(window));
                       HeldKeys::Set(true, true);
                       ::PostMessageW(::GetFocus(), WM_KEYDOWN, VK_CONTROL, 0);
                     },
                     [&](HWND window) {
                       names.push_back(NameShown(window));
                       HeldKeys::Set(false, false);
                       ::PostMessageW(::GetFocus(), WM_KEYUP, VK_CONTROL, 0);
                       ::PostMessageW(::GetFocus(), WM_KEYUP, VK_SHIFT, 0);
                     },
                     [&](HWND window) {
                       names.push_back(NameShown(window));
                       Release(window);
                     }});
  const std::vector<std::wstring> expected = {L"VorlixFixturePlain", L"<wheel_fixture.exe>\\VorlixFixturePlain",
                                              L"<" + g_fixture->Path() + L">\\VorlixFixturePlain",
                                              L"VorlixFixturePlain"};
  EXPECT_EQ(names, expected);
}

TEST_F(WindowFinderTest, ThePickCollapsesTheDialogHidesTheOwnerAndOutlinesEachWindowOnce) {
  // The owner stands in for the settings sheet.
  const vorlix::win::UniqueWindow ownerWindow(::CreateWindowExW(0, L"STATIC", L"owner", WS_POPUP | WS_VISIBLE, 10, 600,
                                                                200, 100, nullptr, nullptr, nullptr, nullptr));
  CWnd owner;
  owner.m_hWnd = ownerWindow.get();
  CAddWndClass dialog(IDS_TITLE_EDIT, L"Old", 0x10000, &owner);
  // The steps' window is the thread's first unowned window, which is now the owner: they use the
  // dialog's own handle.

  HWND bare = nullptr, edit = nullptr;
  RECT before{}, during{}, after{};
  int expectedHeight = 0;
  bool ownerVisibleDuring = true, ownerVisibleAfter = false, captured = false, releasedAfter = false;
  int lowerVisibleDuring = -1, lowerEnabledDuring = -1, lowerVisibleAfter = -1, lowerEnabledAfter = -1;
  std::vector<HWND> afterFirst, afterSameWindow, afterSecond, afterOwn, afterEnd;
  std::wstring ownName, finalName;
  RunModalWithSteps(
      [&] { return dialog.DoModal(); },
      {[&](HWND) {
         const HWND window = dialog.m_hWnd;
         Park(window);
         before = WindowRect(window);
         const RECT ok = WindowRect(::GetDlgItem(window, IDOK));
         const RECT finder = WindowRect(::GetDlgItem(window, IDC_FINDER));
         expectedHeight = (before.bottom - before.top) - (ok.bottom - finder.bottom);
         PressFinder(window);
       },
       [&](HWND) {
         const HWND window = dialog.m_hWnd;
         during = WindowRect(window);
         captured = ::GetCapture() == window;
         ownerVisibleDuring = ::IsWindowVisible(owner.m_hWnd) != FALSE;
         lowerVisibleDuring = VisibleLowerControls(window);
         lowerEnabledDuring = EnabledLowerControls(window);
         bare = FixtureWindowAt(g_fixture->Inside("bare"));
         MoveTo(window, g_fixture->Inside("bare"));
       },
       [&](HWND) {
         const HWND window = dialog.m_hWnd;
         afterFirst = inverted;
         MoveTo(window, g_fixture->Inside("bare", 40, 30));
       },
       [&](HWND) {
         const HWND window = dialog.m_hWnd;
         afterSameWindow = inverted;
         edit = FixtureWindowAt(g_fixture->Inside("edit"));
         MoveTo(window, g_fixture->Inside("edit"));
       },
       [&](HWND) {
         const HWND window = dialog.m_hWnd;
         afterSecond = inverted;
         MoveTo(window, CenterOf(::GetDlgItem(window, IDC_CLASSNAME)));
       },
       [&](HWND) {
         const HWND window = dialog.m_hWnd;
         afterOwn = inverted;
         ownName = NameShown(window);
         MoveTo(window, g_fixture->Inside("edit"));
       },
       [&](HWND) {
         const HWND window = dialog.m_hWnd; Release(window); },
       [&](HWND) {
         const HWND window = dialog.m_hWnd;
         afterEnd = inverted;
         after = WindowRect(window);
         finalName = NameShown(window);
         releasedAfter = ::GetCapture() == nullptr;
         ownerVisibleAfter = ::IsWindowVisible(owner.m_hWnd) != FALSE;
         lowerVisibleAfter = VisibleLowerControls(window);
         lowerEnabledAfter = EnabledLowerControls(window);
         ::PostMessageW(window, WM_COMMAND, IDCANCEL, 0);
       }});
  ASSERT_NE(bare, nullptr);
  ASSERT_NE(edit, nullptr);
  EXPECT_TRUE(captured);
  EXPECT_EQ(during.left, before.left);
  EXPECT_EQ(during.top, before.top);
  EXPECT_EQ(during.right, before.right);
  EXPECT_EQ(during.bottom - during.top, expectedHeight);
  EXPECT_FALSE(ownerVisibleDuring);
  EXPECT_EQ(lowerVisibleDuring, 0);
  EXPECT_EQ(lowerEnabledDuring, 0);

  EXPECT_EQ(afterFirst, std::vector<HWND>({bare}));
  EXPECT_EQ(afterSameWindow, afterFirst);  // moving within a window draws nothing new
  EXPECT_EQ(afterSecond, std::vector<HWND>({bare, bare, edit}));  // erased before the next is drawn
  EXPECT_EQ(afterOwn, std::vector<HWND>({bare, bare, edit, edit}));  // own windows are not outlined
  EXPECT_EQ(ownName, L"");
  EXPECT_EQ(afterEnd, std::vector<HWND>({bare, bare, edit, edit, edit, edit}));

  EXPECT_EQ(finalName, L"Edit");
  EXPECT_TRUE(SameRect(after, before));
  EXPECT_TRUE(releasedAfter);
  EXPECT_TRUE(ownerVisibleAfter);
  EXPECT_EQ(lowerVisibleAfter, 8);
  EXPECT_EQ(lowerEnabledAfter, 8);  // named, Always: Translate too
}

TEST_F(WindowFinderTest, ReleasingOnTheFinderIconLeavesNoName) {
  CAddWndClass dialog(IDS_TITLE_EDIT, L"Old", 0x10000);
  std::wstring name = L"unset";
  bool okEnabled = true;
  RunModalWithSteps([&] { return dialog.DoModal(); },
                    {[&](HWND window) {
                       Park(window);
                       SettleCursorAt(CenterOf(::GetDlgItem(window, IDC_FINDER)));
                       PressFinder(window);
                     },
                     [&](HWND window) { Release(window); },
                     [&](HWND window) {
                       name = NameShown(window);
                       okEnabled = ::IsWindowEnabled(::GetDlgItem(window, IDOK)) != FALSE;
                     }});
  EXPECT_EQ(name, L"");
  EXPECT_FALSE(okEnabled);
  EXPECT_TRUE(inverted.empty());
}

// Each way a pick is cancelled: the old name comes back and the dialog stays open, restored.
TEST_F(WindowFinderTest, EscapeAndALostCaptureCancelThePick) {
  enum class Cancel { Escape, CancelMode, OtherCapture };
  for (const Cancel how : {Cancel::Escape, Cancel::CancelMode, Cancel::OtherCapture}) {
    CAddWndClass dialog(IDS_TITLE_EDIT, L"Old", 0x10000);
    const vorlix::win::UniqueWindow thief(
        ::CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr));
    RECT before{}, after{};
    std::wstring picked, restored;
    bool open = false, picking = true, okEnabled = false;
    const INT_PTR result = RunModalWithSteps(
        [&] { return dialog.DoModal(); },
        {[&](HWND window) {
           Park(window);
           before = WindowRect(window);
           PressFinder(window);
         },
         [&](HWND window) { MoveTo(window, g_fixture->Inside("edit")); },
         [&](HWND window) {
           picked = NameShown(window);
           switch (how) {
             case Cancel::Escape:
               ::PostMessageW(::GetDlgItem(window, IDC_CLASSNAME), WM_KEYDOWN, VK_ESCAPE, 0);
               break;
             case Cancel::CancelMode:
               ::SendMessageW(window, WM_CANCELMODE, 0, 0);
               break;
             case Cancel::OtherCapture:
               ::SetCapture(thief.get());
               break;
           }
         },
         [&](HWND window) {
           ::ReleaseCapture();
           restored = NameShown(window);
           open = ::IsWindowVisible(window) != FALSE;
           picking = dialog.m_finder.m_bActive;
           okEnabled = ::IsWindowEnabled(::GetDlgItem(window, IDOK)) != FALSE;
           after = WindowRect(window);
           ::PostMessageW(window, WM_COMMAND, IDOK, 0);
         }});
    const int c = static_cast<int>(how);
    EXPECT_EQ(picked, L"Edit") << c;
    EXPECT_EQ(restored, L"Old") << c;
    EXPECT_TRUE(open) << c;
    EXPECT_FALSE(picking) << c;
    EXPECT_TRUE(okEnabled) << c;
    EXPECT_TRUE(SameRect(after, before)) << c;
    EXPECT_EQ(result, IDOK) << c;
    EXPECT_EQ(dialog.m_strClassName, L"Old") << c;
    EXPECT_EQ(inverted.size() % 2, 0u) << c;  // every outline drawn was erased
    inverted.clear();
  }
}

// A real key press, queued by the system to the window with the focus, as the keyboard's would be.
void PressKey(WORD key) {
  INPUT input[2] = {};
  input[0].type = input[1].type = INPUT_KEYBOARD;
  input[0].ki.wVk = input[1].ki.wVk = key;
  input[1].ki.dwFlags = KEYEVENTF_KEYUP;
  ::SendInput(2, input, sizeof input[0]);
}
void HoldKey(WORD key, bool down) {
  INPUT input{};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = key;
  input.ki.dwFlags = down ? 0 : KEYEVENTF_KEYUP;
  ::SendInput(1, &input, sizeof input);
}

// Ticking Translate gives it the focus, and the pick then disables it: the pick's keys and, after
// the pick, the dialog's own keys must still arrive. Each way through a pick: Escape before any
// window was pointed at, a release over the dialog itself (which picks nothing), and Shift over a
// foreign window, then Escape.
TEST_F(WindowFinderTest, RealKeysStillArriveWhenAPickStartsFromTheTranslateBox) {
  struct Case {
    const char* name;
    std::vector<ModalStep> pick;  // after the press on the finder icon, until the pick has ended
    std::wstring shifted;         // the name shown while Shift was held, if it was
    std::wstring afterEnd;
  };
  std::wstring shifted;
  const Case cases[] = {
      {"escape at once", {[](HWND) { PressKey(VK_ESCAPE); }}, L"", L"Old"},
      {"release over the dialog",
       {[](HWND window) { MoveTo(window, CenterOf(::GetDlgItem(window, IDC_CLASSNAME))); },
        [](HWND window) { Release(window); }},
       L"",
       L""},
      {"shift, then escape",
       {[](HWND window) { MoveTo(window, g_fixture->Inside("edit")); }, [](HWND) { HoldKey(VK_SHIFT, true); },
        [&shifted](HWND window) {
          shifted = NameShown(window);
          HoldKey(VK_SHIFT, false);
          PressKey(VK_ESCAPE);
        }},
       L"<wheel_fixture.exe>\\Edit",
       L"Old"},
  };
  for (const Case& c : cases) {
    CAddWndClass dialog(IDS_TITLE_EDIT, L"Old", 0x10000);
    bool translateFocused = false, pickingAfterEnd = true;
    std::wstring afterEnd;
    shifted.clear();
    std::vector<ModalStep> steps{[](HWND window) {
                                   Park(window);
                                   ::SetForegroundWindow(window);
                                   ::SendMessageW(::GetDlgItem(window, IDC_TRANSLATE), BM_CLICK, 0, 0);
                                 },
                                 [&](HWND window) {
                                   translateFocused = ::GetFocus() == ::GetDlgItem(window, IDC_TRANSLATE) &&
                                                      ::IsDlgButtonChecked(window, IDC_TRANSLATE) == BST_CHECKED;
                                   PressFinder(window);
                                 }};
    steps.insert(steps.end(), c.pick.begin(), c.pick.end());
    steps.push_back([&](HWND window) {
      afterEnd = NameShown(window);
      pickingAfterEnd = dialog.m_finder.m_bActive;
      PressKey(VK_ESCAPE);  // now the dialog's own Cancel
    });
    bool stillOpen = false;  // Escape did not reach the dialog: end the pick and the dialog here
    steps.push_back([&](HWND window) {
      stillOpen = true;
      ::SendMessageW(window, WM_CANCELMODE, 0, 0);
      ::PostMessageW(window, WM_COMMAND, IDCANCEL, 0);
    });
    const INT_PTR result = RunModalWithSteps([&] { return dialog.DoModal(); }, steps);
    EXPECT_TRUE(translateFocused) << c.name;
    EXPECT_EQ(shifted, c.shifted) << c.name;
    EXPECT_EQ(afterEnd, c.afterEnd) << c.name;
    EXPECT_FALSE(pickingAfterEnd) << c.name;
    EXPECT_FALSE(stillOpen) << c.name;
    EXPECT_EQ(result, IDCANCEL) << c.name;
    inverted.clear();
  }
}

// Counts what reaches the class-name edit, below the dialog's own handling.
std::map<UINT, int> g_received;
WNDPROC g_editProc = nullptr;
LRESULT CALLBACK CountingEditProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept {
  ++g_received[message];
  return ::CallWindowProcW(g_editProc, window, message, wParam, lParam);
}

TEST_F(WindowFinderTest, KeysOtherButtonsAndTheWheelAreSwallowedDuringAPick) {
  const UINT swallowed[] = {WM_KEYDOWN,    WM_CHAR,       WM_SYSKEYDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN,
                            WM_LBUTTONDBLCLK, WM_MOUSEWHEEL, WM_XBUTTONDOWN};
  CAddWndClass dialog(IDS_TITLE_ADD, L"", 0x10000);
  std::map<UINT, int> outside, during;
  std::wstring typedOutside, typedDuring;
  bool stillPicking = false;
  const auto postAll = [&](HWND edit) {
    for (UINT message : swallowed) {
      const WPARAM wParam = message == WM_KEYDOWN ? 'A' : message == WM_CHAR ? 'b' : 0;
      ::PostMessageW(edit, message, wParam, 0);
    }
  };
  RunModalWithSteps(
      [&] { return dialog.DoModal(); },
      {[&](HWND window) {
         Park(window);
         const HWND edit = ::GetDlgItem(window, IDC_CLASSNAME);
         g_editProc = reinterpret_cast<WNDPROC>(
             ::SetWindowLongPtrW(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CountingEditProc)));
         g_received.clear();
         postAll(edit);
       },
       [&](HWND window) {
         outside = g_received;
         typedOutside = NameShown(window);
         MoveTo(window, g_fixture->Inside("pane"));
         PressFinder(window);
       },
       [&](HWND window) {
         MoveTo(window, g_fixture->Inside("pane"));
         g_received.clear();
         postAll(::GetDlgItem(window, IDC_CLASSNAME));
       },
       [&](HWND window) {
         during = g_received;
         typedDuring = NameShown(window);
         stillPicking = dialog.m_finder.m_bActive && ::GetCapture() == window;
         Release(window);
         ::SetWindowLongPtrW(::GetDlgItem(window, IDC_CLASSNAME), GWLP_WNDPROC,
                             reinterpret_cast<LONG_PTR>(g_editProc));
       }});
  for (UINT message : swallowed) {
    EXPECT_GT(outside[message], 0) << std::hex << message;
    EXPECT_EQ(during[message], 0) << std::hex << message;
  }
  EXPECT_FALSE(typedOutside.empty());  // outside a pick the keys do type
  EXPECT_EQ(typedDuring, L"VorlixFixturePane");
  EXPECT_TRUE(stillPicking);
}

}  // namespace
