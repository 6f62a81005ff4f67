// The simulated desktop's own rules, where the hook's tests rest on them without showing them: who
// may take the foreground, which ShowWindow commands activate, threads that share input, handles
// handed out again, and the one process a thread belongs to.
#include <stdexcept>
#include <string>
#include <vector>

#include "hook_test_fixture.h"

namespace vorlix::hook::test {
namespace {

constexpr std::uint32_t kEditorProcess = 1000;  // the fixture's process
constexpr std::uint32_t kEditorThread = 2000;   // its calling thread
constexpr std::uint32_t kEditorWorker = 2002;   // a second thread of the editor's process
constexpr std::uint32_t kViewerProcess = 3000, kViewerThread = 3001;
constexpr std::uint32_t kThirdProcess = 3500;

// The editor in front (the user clicked its edit box), a window of the editor's second thread, and
// a viewer of another program behind it.
class DesktopModelTest : public HookTest {
 protected:
  DesktopModelTest() {
    editor = TopLevel(u"EditorFrame");
    editorEdit = Child(editor, u"Edit");
    worker = desk.windows.Create({.className = u"WorkerFrame", .threadId = kEditorWorker});
    viewer = desk.windows.Create({.className = u"ViewerFrame", .processId = kViewerProcess, .threadId = kViewerThread});
    desk.input.Click(editorEdit);
  }

  // SetFocus as the window's own thread calls it.
  bool FocusFromItsThread(Window w) {
    const std::uint32_t calling = desk.processes.threadId, process = desk.processes.processId;
    desk.processes.threadId = desk.windows.State(w).threadId;
    desk.processes.processId = desk.windows.State(w).processId;
    const bool moved = desk.input.SetFocus(w);
    desk.processes.threadId = calling;
    desk.processes.processId = process;
    return moved;
  }

  Window editor, editorEdit, worker, viewer;
};

// "SetForegroundWindow function": the right belongs to the calling process; another thread of the
// foreground process takes the foreground although the last input went elsewhere.
TEST_F(DesktopModelTest, AnotherThreadOfTheForegroundProcessTakesTheForeground) {
  desk.input.lastInputProcess = kViewerProcess;
  EXPECT_TRUE(FocusFromItsThread(worker));
  EXPECT_EQ(worker, desk.input.foreground);
}

// The page's conditions, each alone, for the viewer's thread activating its window while the editor
// is in front; "All of" the first group must hold, and "at least one" of the second.
TEST_F(DesktopModelTest, SetForegroundWindowsConditionsDecideWhetherAnotherProcessTakesTheForeground) {
  sim::ThreadInputs& input = desk.input;
  sim::Processes& processes = desk.processes;
  const struct {
    const char* what;
    void (*arrange)(sim::ThreadInputs&, sim::Processes&);
    bool takesForeground;
  } cases[] = {
      {"no condition holds", [](sim::ThreadInputs&, sim::Processes&) {}, false},
      {"received the last input event", [](sim::ThreadInputs& i, sim::Processes&) { i.InputTo(kViewerProcess); }, true},
      {"started by the foreground process",
       [](sim::ThreadInputs&, sim::Processes& p) { p.startedBy = {{kViewerProcess, kEditorProcess}}; }, true},
      {"started by another process",
       [](sim::ThreadInputs&, sim::Processes& p) { p.startedBy = {{kViewerProcess, kThirdProcess}}; }, false},
      {"the foreground process is being debugged",
       [](sim::ThreadInputs&, sim::Processes& p) { p.debugged = {kEditorProcess}; }, true},
      {"the calling process is being debugged",
       [](sim::ThreadInputs&, sim::Processes& p) { p.debugged = {kViewerProcess}; }, true},
      {"the foreground lock time-out has expired",
       [](sim::ThreadInputs& i, sim::Processes&) { i.foregroundLockTimeoutExpired = true; }, true},
      {"allowed by the foreground process",
       [](sim::ThreadInputs& i, sim::Processes&) { EXPECT_TRUE(i.AllowForeground(kEditorProcess, kViewerProcess)); },
       true},
      {"all processes allowed (ASFW_ANY)",
       [](sim::ThreadInputs& i, sim::Processes&) {
         EXPECT_TRUE(i.AllowForeground(kEditorProcess, sim::ThreadInputs::kAnyProcess));
       },
       true},
      {"another process allowed",
       [](sim::ThreadInputs& i, sim::Processes&) { EXPECT_TRUE(i.AllowForeground(kEditorProcess, kThirdProcess)); },
       false},
      {"last input, but the foreground is locked",
       [](sim::ThreadInputs& i, sim::Processes&) {
         EXPECT_TRUE(i.LockForeground(kEditorProcess, true));
         i.InputTo(kViewerProcess);
       },
       false},
      {"last input, but a menu is active",
       [](sim::ThreadInputs& i, sim::Processes&) {
         i.menuActive = true;
         i.InputTo(kViewerProcess);
       },
       false},
      {"last input, but a Store app",
       [](sim::ThreadInputs& i, sim::Processes& p) {
         p.appContainers = {kViewerProcess};
         i.InputTo(kViewerProcess);
       },
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    desk.input.Click(editorEdit);
    input.lastInputProcess = kEditorProcess;
    input.foregroundLocked = input.menuActive = input.foregroundLockTimeoutExpired = false;
    input.allowedProcess = 0;
    processes.startedBy.clear();
    processes.debugged.clear();
    processes.appContainers.clear();
    input.Of(kViewerThread) = sim::ThreadInput{};
    c.arrange(input, processes);

    EXPECT_TRUE(FocusFromItsThread(viewer));

    EXPECT_EQ(c.takesForeground ? viewer : editor, input.foreground);
    // The viewer's thread has its window active either way; only the foreground is refused.
    EXPECT_EQ(viewer, input.Of(kViewerThread).active);
  }
}

// "AllowSetForegroundWindow function": the caller must be able to set the foreground itself; the
// grant lapses at the user's next input to another process. "LockSetForegroundWindow function": the
// foreground process locks; a click that makes the system change the foreground unlocks.
TEST_F(DesktopModelTest, GrantsAndLocksLastAsThePagesSay) {
  desk.input.lastInputProcess = kEditorProcess;
  EXPECT_FALSE(desk.input.AllowForeground(kViewerProcess, kThirdProcess));
  EXPECT_TRUE(desk.input.AllowForeground(kEditorProcess, kViewerProcess));
  desk.input.InputTo(kViewerProcess);
  EXPECT_TRUE(desk.input.MaySetForeground(kViewerProcess));
  desk.input.InputTo(kEditorProcess);
  EXPECT_FALSE(desk.input.MaySetForeground(kViewerProcess));

  EXPECT_FALSE(desk.input.LockForeground(kViewerProcess, true));
  EXPECT_TRUE(desk.input.LockForeground(kEditorProcess, true));
  EXPECT_FALSE(desk.input.MaySetForeground(kEditorProcess));
  desk.input.Click(viewer);
  EXPECT_FALSE(desk.input.foregroundLocked);
  EXPECT_EQ(viewer, desk.input.foreground);
}

// "ShowWindow function": SW_SHOWNORMAL, SW_SHOW (and the others that say "Activates") activate the
// window; SW_SHOWNOACTIVATE, SW_SHOWMINNOACTIVE, SW_SHOWNA and SW_HIDE do not.
TEST_F(DesktopModelTest, ShowWindowActivatesWithTheCommandsThatSaySo) {
  const struct {
    int command;
    bool activates;
    bool visible;
  } cases[] = {
      {0, false, false}, {1, true, true},  {2, true, true},   {3, true, true},
      {4, false, true},  {5, true, true},  {7, false, true},  {8, false, true}, {9, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    desk.input.Click(editorEdit);
    const Window palette = desk.windows.Create({.className = u"Palette", .visible = false});
    EXPECT_TRUE(desk.input.Show(palette, c.command));
    EXPECT_EQ(c.visible, desk.windows.State(palette).visible);
    // The editor's own thread shows it, in the foreground: an activation takes the foreground too.
    EXPECT_EQ(c.activates ? palette : editor, desk.input.Calling().active);
    EXPECT_EQ(c.activates ? palette : editor, desk.input.foreground);
    desk.windows.Destroy(palette);
  }
  EXPECT_FALSE(desk.input.Show(editor, 10));  // SW_SHOWDEFAULT: not modelled
}

// "AttachThreadInput function": attached threads share their input states, "such as keyboard
// states and the current focus window"; "SetFocus function": a thread may focus a window of a thread
// attached to its own.
TEST_F(DesktopModelTest, AttachedThreadsShareTheFocusTheActiveWindowAndTheKeyState) {
  const Window workerEdit = desk.windows.Create({.className = u"Edit", .parent = worker, .threadId = kEditorWorker});
  desk.input.keys[0x11] = sim::ThreadInputs::kKeyDown;  // Ctrl, held while the editor takes the keys
  EXPECT_EQ(0, desk.input.KeyboardStateOf(kEditorWorker)[0x11]);
  EXPECT_FALSE(desk.input.SetFocus(workerEdit));

  EXPECT_FALSE(desk.input.AttachThreads(kEditorWorker, kEditorWorker, true));
  ASSERT_TRUE(desk.input.AttachThreads(kEditorWorker, kEditorThread, true));
  EXPECT_FALSE(desk.input.AttachThreads(kEditorThread, kEditorWorker, true));  // already joined
  EXPECT_FALSE(desk.input.AttachThreads(kEditorWorker, kViewerThread, true));  // a second join: not modelled
  EXPECT_EQ(editorEdit, desk.input.FocusOf(kEditorWorker));
  EXPECT_EQ(editor, desk.input.Of(kEditorWorker).active);
  EXPECT_EQ(sim::ThreadInputs::kKeyDown, desk.input.KeyboardStateOf(kEditorWorker)[0x11]);
  // The editor's thread focuses the worker's edit; both threads see it.
  EXPECT_TRUE(desk.input.SetFocus(workerEdit));
  EXPECT_EQ(workerEdit, desk.input.FocusOf(kEditorWorker));
  EXPECT_EQ(worker, desk.input.Of(kEditorThread).active);

  // Apart again, each window stays with its own thread's input.
  ASSERT_TRUE(desk.input.AttachThreads(kEditorWorker, kEditorThread, false));
  EXPECT_EQ(workerEdit, desk.input.FocusOf(kEditorWorker));
  EXPECT_EQ(kNoWindow, desk.input.FocusOf(kEditorThread));
  EXPECT_FALSE(desk.input.SetFocus(workerEdit));
  EXPECT_FALSE(desk.input.AttachThreads(kEditorWorker, kEditorThread, false));
}

// "IsWindow function": "because window handles are recycled the handle could even point to a
// different window". A handle kept from a destroyed window names the window made after it.
TEST_F(DesktopModelTest, ADestroyedWindowsHandleMayNameTheNextWindow) {
  const Window first = desk.windows.Create({.className = u"First"});
  desk.windows.Destroy(first);
  EXPECT_EQ(nullptr, desk.windows.Find(first));
  desk.windows.reuseHandles = true;
  const Window second = desk.windows.Create({.className = u"Second"});
  EXPECT_EQ(first, second);
  EXPECT_EQ(u"Second", desk.windows.State(first).className);
  desk.windows.reuseHandles = false;
  desk.windows.Destroy(second);
  EXPECT_NE(first, desk.windows.Create({.className = u"Third"}));
}

std::vector<std::uint32_t> messagesSeen;
LResult RecordingProc(Window, std::uint32_t message, WParam, LParam) {
  messagesSeen.push_back(message);
  return 0;
}

// "DestroyWindow function": it "sends WM_DESTROY and WM_NCDESTROY messages to the window"; the
// window's children get theirs before the window's WM_NCDESTROY, which comes last.
TEST_F(DesktopModelTest, DestroyingAWindowSendsWmDestroyAndWmNcDestroyLast) {
  messagesSeen.clear();
  const Window frame = desk.windows.Create({.className = u"Frame", .procedure = &RecordingProc});
  desk.windows.Create({.className = u"Child", .parent = frame, .procedure = &RecordingProc});
  desk.windows.Destroy(frame);
  const std::vector<std::uint32_t> expected = {0x0002, 0x0002, platform::kWmNcDestroy, platform::kWmNcDestroy};
  EXPECT_EQ(expected, messagesSeen);
}

// A thread belongs to one process: the model refuses a window of one process on another's thread.
TEST_F(DesktopModelTest, AThreadMakesWindowsForItsOwnProcessOnly) {
  EXPECT_THROW(desk.windows.Create({.className = u"Stray", .processId = kViewerProcess}), std::logic_error);
  EXPECT_THROW(desk.windows.Create({.className = u"Stray", .threadId = kViewerThread}), std::logic_error);
  EXPECT_NO_THROW(desk.windows.Create({.className = u"Pane", .processId = kViewerProcess, .threadId = kViewerThread}));
  EXPECT_NO_THROW(desk.windows.Create({.className = u"Pane", .threadId = kEditorWorker}));
}

}  // namespace
}  // namespace vorlix::hook::test
