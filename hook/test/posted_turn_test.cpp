// What a turn posted to another window carries: the keys and buttons held at the turn, whichever
// program the user typed into, and the cursor point in the coordinates of the window it is posted to.
#include <cstdint>
#include <string>

#include "hook_test_fixture.h"
#include "settings_schema.h"

namespace vorlix::hook::test {
namespace {

using platform::kWsVScroll;
using sim::WheelRouting;

constexpr std::uint32_t kViewerProcess = 3000;
constexpr std::uint32_t kViewerThread = 3001;
constexpr std::uint8_t kVkLButton = 0x01;
constexpr std::uint8_t kVkRButton = 0x02;
constexpr std::uint8_t kVkShift = 0x10;
constexpr std::uint8_t kVkControl = 0x11;
constexpr std::uint32_t kMkLButton = 0x0001;
constexpr std::uint32_t kMkRButton = 0x0002;
constexpr std::uint32_t kMkShift = 0x0004;
constexpr std::uint32_t kMkControl = 0x0008;
constexpr std::uint32_t kKeyBitsMask = 0xFFFF;

// An editor in front with the focus in its edit box, and a viewer of another program behind it whose
// scrollable pane holds the text the cursor is over.
class PostedTurnTest : public HookTest {
 protected:
  PostedTurnTest() {
    UseSettingsKey();
    editor = TopLevel(u"EditorFrame");
    editorEdit = Child(editor, u"Edit");
    viewer = InViewer({.className = u"ViewerFrame"});
    viewerPane = InViewer({.className = u"ViewerPane", .parent = viewer, .style = kWsVScroll});
    viewerText = InViewer({.className = u"ViewerText", .parent = viewerPane});
    desk.input.Click(editorEdit);
    desk.windows.underCursor = viewerText;
  }

  Window InViewer(NewWindow window) {
    window.processId = kViewerProcess;
    window.threadId = kViewerThread;
    return desk.windows.Create(window);
  }

  // The one post of the last turn, or a failure.
  sim::LoggedMessage OnlyPost() {
    const auto posts = desk.log.Posts();
    EXPECT_EQ(1u, posts.size());
    return posts.empty() ? sim::LoggedMessage{} : posts.front();
  }

  Window editor, editorEdit;
  Window viewer, viewerPane, viewerText;
};

// Under pointer routing the turn is the viewer's thread's, which took none of the keyboard input:
// the keys the user holds for the editor count all the same, and what the viewer saw long ago not.
TEST_F(PostedTurnTest, KeysHeldAtTheTurnReachAPostInABackgroundProgram) {
  const struct {
    const char* what;
    std::uint8_t held;         // 0: none
    std::uint8_t viewerSawDown;  // in the viewer thread's own keyboard state; 0: none
    std::uint32_t bits;
  } cases[] = {
      {"Ctrl held for the editor: the viewer zooms", kVkControl, 0, kMkControl},
      {"Shift held for the editor: the viewer scrolls sideways", kVkShift, 0, kMkShift},
      {"left button held", kVkLButton, 0, kMkLButton},
      {"Ctrl the viewer saw before it left the front, released since", 0, kVkControl, 0},
      {"Shift held, Ctrl stale in the viewer", kVkShift, kVkControl, kMkShift},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    desk.wheel.routing = WheelRouting::pointer;
    desk.input.keys.fill(0);
    if (c.held != 0) desk.input.keys[c.held] = sim::ThreadInputs::kKeyDown;
    desk.input.Of(kViewerThread).keyboardState.fill(0);
    if (c.viewerSawDown != 0) desk.input.Of(kViewerThread).keyboardState[c.viewerSawDown] = sim::ThreadInputs::kKeyDown;
    desk.ResetObservations();

    const sim::Delivery delivery = desk.wheel.Turn(120);

    EXPECT_EQ(viewerText, delivery.messageWindow);
    EXPECT_EQ(1, delivery.result);
    const sim::LoggedMessage post = OnlyPost();
    EXPECT_EQ(viewerPane, post.window);
    EXPECT_EQ(c.bits, post.wParam & kKeyBitsMask);
  }
}

// With the buttons swapped for a left hand, the button the user presses as the left one is the
// physical right one: the post names what the buttons mean. The swap is a setting of the whole
// desktop; it is asked only when exactly one of the two is down, the only turns it changes.
TEST_F(PostedTurnTest, SwappedButtonsPostWhatTheyMeanAndTheSwapIsAskedOnlyWhereItDecides) {
  const struct {
    const char* what;
    bool swapped;
    bool leftMeantDown;   // the button that means left (MK_LBUTTON)
    bool rightMeantDown;  // the button that means right (MK_RBUTTON)
    std::uint32_t bits;
    std::uint64_t swapQueries;
  } cases[] = {
      {"swapped, no button down", true, false, false, 0, 0},
      {"swapped, the left-meaning button down", true, true, false, kMkLButton, 1},
      {"swapped, the right-meaning button down", true, false, true, kMkRButton, 1},
      {"swapped, both down", true, true, true, kMkLButton | kMkRButton, 0},
      {"not swapped, the left button down", false, true, false, kMkLButton, 1},
      {"not swapped, no button down", false, false, false, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    desk.wheel.routing = WheelRouting::pointer;
    desk.input.keys.fill(0);
    desk.input.buttonsSwapped = c.swapped;
    if (c.leftMeantDown) desk.input.keys[kVkLButton] = sim::ThreadInputs::kKeyDown;
    if (c.rightMeantDown) desk.input.keys[kVkRButton] = sim::ThreadInputs::kKeyDown;
    desk.ResetObservations();

    EXPECT_EQ(1, desk.wheel.Turn(120).result);
    EXPECT_EQ(c.bits, OnlyPost().wParam & kKeyBitsMask);
    EXPECT_EQ(c.swapQueries, desk.calls.Of(sim::Op::buttonsSwapped));
  }
}

// Under pointer routing the window the system delivers to is the one under the cursor: the check for
// a disabled window in front asks for no top-level window, and the foreground rule walks the way up
// from it once, the target's way up being the rest of it.
TEST_F(PostedTurnTest, TurnDeliveredUnderTheCursorAsksForNoRootWindowAndWalksItsWayUpOnce) {
  desk.registry.SetSwitch(schema::kTransferFocus.valueName, 0);  // the focus transfer walks ways of its own
  RestartProcess();
  desk.wheel.routing = WheelRouting::pointer;
  desk.ResetObservations();
  const sim::Delivery delivery = desk.wheel.Turn(120);
  EXPECT_EQ(viewerText, delivery.messageWindow);
  EXPECT_EQ(viewerPane, OnlyPost().window);
  EXPECT_EQ(0u, desk.calls.Of(sim::Op::rootOf));
  EXPECT_EQ(0u, desk.calls.Of(sim::Op::topLevelAt));
  // The text, the pane and the viewer's frame, which has neither parent nor owner.
  EXPECT_EQ(3u, desk.calls.Of(sim::Op::exStyleOf));
  EXPECT_EQ(3u, desk.calls.Of(sim::Op::parentOrOwnerOf));
  EXPECT_EQ(1u, desk.calls.Of(sim::Op::ownerOf));
}

// A laptop at 150% with a monitor at 100% beside it, and the turn redirected by focus routing from
// the editor to the viewer, of another DPI awareness. The record's point is in the editor's
// coordinates; the post carries it in the viewer's, where the system would have put it.
TEST_F(PostedTurnTest, PostedPointIsInTheTargetWindowsOwnCoordinates) {
  using sim::DpiAwareness;
  desk.display.monitors = {{{0, 0, 2880, 1800}, 144}, {{2880, 0, 4800, 1080}, 96}};
  desk.display.systemDpi = 144;
  constexpr platform::Rect kPaneOnLaptop{300, 150, 1500, 900};
  constexpr platform::Rect kPaneOnMonitor{2900, 100, 3900, 900};
  const struct {
    const char* what;
    DpiAwareness editor;
    DpiAwareness viewer;
    platform::Rect pane;  // physical
    Point record;         // in the editor's coordinates
    Point posted;
    bool contextsExist;
  } cases[] = {
      {"unaware editor, per-monitor-aware viewer", DpiAwareness::unaware, DpiAwareness::perMonitor, kPaneOnLaptop,
       {400, 200}, {600, 300}, true},
      {"per-monitor-aware editor, unaware viewer", DpiAwareness::perMonitor, DpiAwareness::unaware, kPaneOnLaptop,
       {600, 300}, {400, 200}, true},
      {"both unaware", DpiAwareness::unaware, DpiAwareness::unaware, kPaneOnLaptop, {400, 200}, {400, 200}, true},
      {"system-aware editor, per-monitor-aware viewer on the monitor at 100%", DpiAwareness::system,
       DpiAwareness::perMonitor, kPaneOnMonitor, {3060, 300}, {3000, 200}, true},
      {"no DPI contexts (before Windows 10 1607)", DpiAwareness::unaware, DpiAwareness::perMonitor, kPaneOnLaptop,
       {400, 200}, {400, 200}, false},
  };
  // Focus routing redirects into a background program only with the foreground switch off.
  desk.registry.SetSwitch(schema::kRequireForegroundWindow.valueName, 0);
  RestartProcess();
  desk.wheel.routing = WheelRouting::focus;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    desk.display.contextsExist = c.contextsExist;
    desk.display.SetThreadAwareness(desk.processes.threadId, c.editor);
    for (const Window w : {editor, editorEdit}) desk.display.SetAwareness(w, c.editor);
    for (const Window w : {viewer, viewerPane, viewerText}) desk.display.SetAwareness(w, c.viewer);
    desk.windows.State(viewerPane).rect = c.pane;
    desk.ResetObservations();

    const sim::Delivery delivery = desk.wheel.Turn(120, c.record);

    EXPECT_EQ(editorEdit, delivery.messageWindow);
    const sim::LoggedMessage post = OnlyPost();
    EXPECT_EQ(viewerPane, post.window);
    EXPECT_EQ(c.posted.x, static_cast<std::int16_t>(post.lParam & 0xFFFF));
    EXPECT_EQ(c.posted.y, static_cast<std::int16_t>((post.lParam >> 16) & 0xFFFF));
    // The hook's thread is back in its own context, and switched only when the spaces differ.
    EXPECT_EQ(c.editor, desk.display.CallingThreadAwareness());
    const bool differ = c.contextsExist && c.editor != c.viewer;
    EXPECT_EQ(differ ? 2u : 0u, desk.calls.Of(sim::Op::setThreadDpiContext));
    // A context is equal to itself: the system is asked to compare only two different handles.
    EXPECT_EQ(differ ? 1u : 0u, desk.calls.Of(sim::Op::sameDpiContext));
  }
}

}  // namespace
}  // namespace vorlix::hook::test
