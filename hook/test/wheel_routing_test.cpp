// The wheel as Windows 10 and 11 deliver it: routed by the focus or by the pointer, into background
// windows and other programs, across integrity levels, to windows that take no post, and over modern
// windows that only the system's own delivery scrolls.
#include <iterator>
#include <string>

#include "hook_procedure.h"
#include "hook_test_fixture.h"
#include "settings_schema.h"

namespace vorlix::hook::test {
namespace {

using namespace schema;
using platform::kWsVScroll;
using sim::Integrity;
using sim::Op;
using sim::WheelRouting;

constexpr WheelRouting kRoutings[] = {WheelRouting::focus, WheelRouting::hybrid, WheelRouting::pointer};
constexpr std::uint32_t kViewerProcess = 3000;
constexpr std::uint32_t kViewerThread = 3001;
constexpr Point kOverText{10, 20};

// Two programs side by side: the editor (this process, created first, so the foreground window)
// with a scrollable pane and the focus in an edit box, and a viewer of another process whose
// scrollable pane holds the text the cursor is over.
class WheelRoutingTest : public HookTest {
 protected:
  WheelRoutingTest() {
    UseSettingsKey();
    editor = TopLevel(u"EditorFrame");
    editorPane = Child(editor, u"EditorPane", kWsVScroll);
    editorText = Child(editorPane, u"EditorText");
    editorEdit = Child(editor, u"Edit");
    viewer = desk.windows.Create({.className = u"ViewerFrame", .processId = kViewerProcess, .threadId = kViewerThread});
    viewerPane = desk.windows.Create({.className = u"ViewerPane", .parent = viewer, .style = kWsVScroll,
                                      .processId = kViewerProcess, .threadId = kViewerThread});
    viewerText = desk.windows.Create({.className = u"ViewerText", .parent = viewerPane, .processId = kViewerProcess,
                                      .threadId = kViewerThread});
    viewerEdit = desk.windows.Create(
        {.className = u"Edit", .parent = viewer, .processId = kViewerProcess, .threadId = kViewerThread});
    desk.input.Click(editorEdit);
  }

  // A window created with the default ids belongs to the process and thread current at its creation.
  bool InViewer(Window w) { return desk.windows.State(w).processId == kViewerProcess; }

  Window editor, editorPane, editorText, editorEdit;
  Window viewer, viewerPane, viewerText, viewerEdit;
};

TEST_F(WheelRoutingTest, TurnOverAnotherProgramUnderEveryRoutingIntegrityAndForeground) {
  const Integrity integrities[] = {Integrity::low, Integrity::medium, Integrity::high};
  for (const bool requireForeground : {true, false}) {
    desk.registry.SetSwitch(kRequireForegroundWindow.valueName, requireForeground);
    for (const WheelRouting routing : kRoutings) {
      for (const Integrity viewerIntegrity : integrities) {
        for (const bool viewerInFront : {false, true}) {
          SCOPED_TRACE(std::string(RoutingName(routing)) + " integrity " +
                       std::to_string(static_cast<int>(viewerIntegrity)) +
                       (viewerInFront ? " viewer in front" : " editor in front") +
                       (requireForeground ? " foreground rule" : ""));
          RestartProcess();
          desk.wheel.routing = routing;
          desk.processes.integrities = {{kViewerProcess, viewerIntegrity}};
          const Window focused = viewerInFront ? viewerEdit : editorEdit;
          desk.input.Click(focused);
          desk.windows.underCursor = viewerText;
          desk.ResetObservations();
          // Neither viewer nor editor is a Store app: only pointer routing follows the cursor.
          const Window routedTo = routing == WheelRouting::pointer ? viewerText : focused;

          const sim::Delivery delivery = desk.wheel.Turn(-120, kOverText);

          EXPECT_EQ(routedTo, delivery.messageWindow);
          const bool elevated = viewerIntegrity == Integrity::high;
          const bool hookInViewer = InViewer(routedTo);
          // The library is absent from the elevated viewer.
          EXPECT_EQ(!(elevated && hookInViewer), delivery.hookRan);
          // In the editor, the foreground rule cancels a turn over the viewer; without it the editor
          // posts the turn, which an elevated viewer refuses: the message window (the editor's focus)
          // is not under the cursor, so the turn is discarded rather than scrolling the editor.
          const bool cancelled = delivery.hookRan && !hookInViewer && requireForeground;
          const bool posted = delivery.hookRan && !cancelled && !elevated;
          const bool refused = delivery.hookRan && !cancelled && elevated;
          EXPECT_EQ(cancelled || posted || refused ? 1 : 0, delivery.result);
          ASSERT_EQ(posted ? 1u : 0u, desk.log.Posts().size());
          if (posted) {
            EXPECT_EQ(viewerPane, desk.log.Posts().front().window);
          }
          // The focus follows the wheel only on the pane's own thread, and only inside the window in
          // front: the wheel never activates a window.
          const bool focusMoves = posted && hookInViewer && viewerInFront;
          EXPECT_EQ(focusMoves ? std::vector<Window>{viewerPane} : std::vector<Window>{}, desk.log.FocusChanges());
          EXPECT_TRUE(desk.log.Activations().empty());
          EXPECT_EQ(viewerInFront ? viewer : editor, desk.input.foreground);
        }
      }
    }
  }
}

// Every decision of the target search ends with the turn at the same window whatever the routing:
// posted there, or (when the hook lets the message go on) delivered there by the system.
TEST_F(WheelRoutingTest, EachDecisionReachesTheSameWindowUnderEveryRouting) {
  desk.registry.AddRule(u"NeverPane", SWC_NEVER);
  desk.registry.AddRule(u"AlwaysBox", SWC_ALWAYS);
  desk.registry.AddRule(u"Grid", SWC_IFSCROLLBAR | SWC_TRANSLATE);
  RestartProcess();
  const Window never = Child(editorPane, u"NeverPane", kWsVScroll);
  const Window always = Child(editor, u"AlwaysBox");
  const Window multiline = Child(editor, u"EDIT", platform::kEsMultiline);
  const Window grid = Child(editor, u"Grid", kWsVScroll);
  const Window gridCell = Child(grid, u"Cell");
  const Window dropdown = Child(editor, u"Auto-Suggest Dropdown");
  const Window suggestions = Child(dropdown, u"SysListView32", kWsVScroll);
  const struct {
    const char* what;
    Window underCursor;
    Window receiver;  // none: the system's own choice, the message window
    std::uint32_t message;
  } cases[] = {
      {"plain child of a scrollable pane", editorText, editorPane, platform::kWmMouseWheel},
      {"the scrollable pane itself", editorPane, editorPane, platform::kWmMouseWheel},
      {"a Never class inside a scrollable pane", never, editorPane, platform::kWmMouseWheel},
      {"an Always class without scroll bars", always, always, platform::kWmMouseWheel},
      {"a multi-line edit without scroll bars", multiline, multiline, platform::kWmMouseWheel},
      {"a child of a translated window", gridCell, grid, platform::kWmVScroll},
      {"a list inside an auto-suggest drop-down", suggestions, kNoWindow, platform::kWmMouseWheel},
  };
  for (const WheelRouting routing : kRoutings) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(RoutingName(routing)) + ": " + c.what);
      desk.wheel.routing = routing;
      desk.input.Click(editorEdit);
      desk.windows.underCursor = c.underCursor;
      desk.ResetObservations();
      const sim::Delivery delivery = desk.wheel.Turn(-120, kOverText);
      ASSERT_TRUE(delivery.hookRan);
      const Window receiver = c.receiver != kNoWindow ? c.receiver : delivery.messageWindow;
      if (delivery.result == 0) {
        EXPECT_EQ(receiver, delivery.messageWindow);
        EXPECT_TRUE(desk.log.Posts().empty());
      } else {
        ASSERT_FALSE(desk.log.Posts().empty());
        for (const sim::LoggedMessage& post : desk.log.Posts()) {
          EXPECT_EQ(receiver, post.window);
          EXPECT_EQ(c.message, post.message);
        }
      }
      EXPECT_TRUE(desk.log.Activations().empty());
    }
  }
}

TEST_F(WheelRoutingTest, HybridRoutingFollowsThePointerOnlyOverStoreApps) {
  const Window app = desk.windows.Create({.className = u"ApplicationFrameWindow", .processId = kViewerProcess,
                                          .threadId = kViewerThread});
  const Window content = desk.windows.Create({.className = u"Windows.UI.Core.CoreWindow", .parent = app,
                                              .processId = kViewerProcess, .threadId = kViewerThread});
  desk.input.Click(editorEdit);
  const struct {
    WheelRouting routing;
    Window underCursor;
    Window routedTo;
  } cases[] = {
      {WheelRouting::hybrid, content, content},         {WheelRouting::hybrid, viewerText, editorEdit},
      {WheelRouting::focus, content, editorEdit},       {WheelRouting::pointer, viewerText, viewerText},
  };
  for (const auto& c : cases) {
    desk.wheel.routing = c.routing;
    desk.windows.underCursor = c.underCursor;
    EXPECT_EQ(c.routedTo, desk.wheel.RoutedWindow()) << RoutingName(c.routing);
  }
}

// A turn whose post does not go through changes nothing: no focus moved, and no part of the turn
// kept for the next one. It goes on as if the hook had not been there (the next hook's result) only
// where the system delivers it under the cursor; under focus and hybrid routing the message window
// is the editor's focus, which the user is not pointing at, and the turn is discarded.
TEST_F(WheelRoutingTest, FailedPostChangesNothingAndGoesOnOnlyUnderTheCursor) {
  enum class Failure { fullQueue, destroyedMeanwhile, elevatedTarget };
  // Off, so that the editor may post to a window of another process at all.
  desk.registry.SetSwitch(kRequireForegroundWindow.valueName, 0);
  const Failure failures[] = {Failure::fullQueue, Failure::destroyedMeanwhile, Failure::elevatedTarget};
  for (const bool translated : {false, true}) {
    for (const WheelRouting routing : kRoutings) {
      for (const Failure failure : failures) {
        SCOPED_TRACE(std::string(RoutingName(routing)) + (translated ? " translated" : " redirected") + " failure " +
                     std::to_string(static_cast<int>(failure)));
        // The target is the editor's own pane, or a pane that an elevated program hosts in the
        // editor's frame, made by that program's own thread (a thread belongs to one process).
        const bool elevated = failure == Failure::elevatedTarget;
        const Window pane = desk.windows.Create({.className = u"GridPane", .parent = editor, .style = kWsVScroll,
                                                 .processId = elevated ? kViewerProcess : 0,
                                                 .threadId = elevated ? kViewerThread : 0});
        const Window text = Child(pane, u"GridText");
        if (translated) desk.registry.AddRule(u"GridPane", SWC_IFSCROLLBAR | SWC_TRANSLATE);
        RestartProcess();
        desk.wheel.routing = routing;
        desk.processes.integrities = {{kViewerProcess, Integrity::high}};
        desk.input.Click(editorEdit);
        desk.windows.underCursor = text;
        desk.queues.fullQueues = failure == Failure::fullQueue ? std::vector<std::uint32_t>{desk.processes.threadId}
                                                        : std::vector<std::uint32_t>{};
        desk.queues.destroyedBeforePost = failure == Failure::destroyedMeanwhile ? pane : kNoWindow;
        // A post to a window gone meanwhile fails as it does under Wine (the page names no such
        // failure; the next test takes the post as reported queued).
        desk.queues.postsToGoneWindowsFail = true;
        desk.ResetObservations();
        const std::uint64_t failedBefore = desk.queues.failedPosts;

        // Half a notch and a bit: one line command, with half a command left over when it goes out.
        const sim::Delivery delivery = desk.wheel.Turn(60, kOverText);

        EXPECT_TRUE(delivery.hookRan);
        EXPECT_EQ(routing == WheelRouting::pointer ? 0 : 1, delivery.result);
        EXPECT_TRUE(desk.log.Posts().empty());
        EXPECT_EQ(failedBefore + 1, desk.queues.failedPosts);
        EXPECT_TRUE(desk.log.FocusChanges().empty());
        EXPECT_EQ(editorEdit, desk.input.Focus());
        EXPECT_TRUE(desk.locks.AllLeft());

        if (translated && !elevated && failure != Failure::destroyedMeanwhile) {
          // Once the queue takes posts again, a turn of a sixth of a notch adds half a command to
          // nothing: the failed turn left no half command behind.
          desk.queues.fullQueues.clear();
          desk.ResetObservations();
          desk.wheel.Turn(20, kOverText);
          EXPECT_TRUE(desk.log.Posts().empty());
        }
        desk.registry.AddRule(u"GridPane", 0);
      }
    }
  }
}

// The PostMessageW page documents two failures only, a full queue and a window of a process of
// higher integrity: a post to a window its thread destroyed meanwhile may be reported as queued and
// go nowhere. The hook then takes the turn as handled under every routing; nothing lands anywhere
// and the focus stays where it was (the focus move finds no window to go to).
TEST_F(WheelRoutingTest, PostReportedQueuedToAWindowGoneMeanwhileMovesNothing) {
  desk.registry.SetSwitch(kRequireForegroundWindow.valueName, 0);
  for (const bool translated : {false, true}) {
    for (const WheelRouting routing : kRoutings) {
      SCOPED_TRACE(std::string(RoutingName(routing)) + (translated ? " translated" : " redirected"));
      const Window pane = desk.windows.Create({.className = u"GridPane", .parent = editor, .style = kWsVScroll});
      const Window text = Child(pane, u"GridText");
      if (translated) desk.registry.AddRule(u"GridPane", SWC_IFSCROLLBAR | SWC_TRANSLATE);
      RestartProcess();
      desk.wheel.routing = routing;
      desk.input.Click(editorEdit);
      desk.windows.underCursor = text;
      desk.queues.destroyedBeforePost = pane;
      desk.ResetObservations();
      const std::uint64_t droppedBefore = desk.queues.droppedPosts;

      const sim::Delivery delivery = desk.wheel.Turn(120, kOverText);

      EXPECT_TRUE(delivery.hookRan);
      EXPECT_EQ(1, delivery.result);
      EXPECT_TRUE(desk.log.Posts().empty());
      EXPECT_LT(droppedBefore, desk.queues.droppedPosts);
      EXPECT_EQ(0u, desk.queues.failedPosts);
      EXPECT_EQ(editorEdit, desk.input.Focus());
      EXPECT_TRUE(desk.locks.AllLeft());
      desk.registry.AddRule(u"GridPane", 0);
    }
  }
}

// The focus follows the wheel within the owner group in front: into a palette owned by the editor
// when the editor is in front, and inside the palette when it is. With another program in front, or
// none, the palette's pane takes the turn and the focus stays where it is. A palette made with
// WS_POPUP and one made without it (an owned overlapped window, which GetParent does not lead to its
// owner) are both of the editor's group.
TEST_F(WheelRoutingTest, FocusFollowsOnlyWithinTheOwnerGroupInFront) {
  for (const std::uint32_t paletteStyle : {platform::kWsPopup, 0u}) {
    const Window palette = desk.windows.Create({.className = u"Palette", .owner = editor, .style = paletteStyle});
    const Window palettePane = Child(palette, u"PalettePane", kWsVScroll);
    const Window paletteText = Child(palettePane, u"PaletteText");
    const struct {
      const char* what;
      Window clicked;  // none: nothing is in front
      Window focusAfter;
      Window foregroundAfter;
    } cases[] = {
        {"editor in front", editorEdit, palettePane, palette},
        {"palette in front", palette, palettePane, palette},
        {"viewer in front", viewerEdit, kNoWindow, viewer},
        {"nothing in front", kNoWindow, editorEdit, kNoWindow},
    };
    for (const WheelRouting routing : kRoutings) {
      for (const auto& c : cases) {
        SCOPED_TRACE(std::string(RoutingName(routing)) + ": " + c.what +
                     (paletteStyle != 0 ? ", pop-up palette" : ", overlapped palette"));
        desk.wheel.routing = routing;
        desk.input.Click(editorEdit);
        if (c.clicked != kNoWindow) {
          desk.input.Click(c.clicked);
        } else {
          desk.input.foreground = kNoWindow;
        }
        desk.windows.underCursor = paletteText;
        desk.ResetObservations();
        EXPECT_EQ(1, desk.wheel.Roll(routing == WheelRouting::pointer ? paletteText : editorEdit, 120, kOverText));
        ASSERT_EQ(1u, desk.log.Posts().size());
        EXPECT_EQ(palettePane, desk.log.Posts().front().window);
        EXPECT_EQ(c.focusAfter, desk.input.Focus());
        EXPECT_EQ(c.foregroundAfter, desk.input.foreground);
      }
    }
    desk.windows.Destroy(palette);
  }
}

// A palette that never activates (WS_EX_NOACTIVATE) stays out of the foreground when the user
// clicks it, and the wheel does not bring it there by moving the focus into it: its pane takes the
// turn, the focus and the foreground stay with the editor.
TEST_F(WheelRoutingTest, FocusNeverMovesIntoAWindowThatDoesNotActivate) {
  const Window palette = desk.windows.Create(
      {.className = u"Palette", .owner = editor, .style = platform::kWsPopup, .exStyle = platform::kWsExNoActivate});
  const Window palettePane = Child(palette, u"PalettePane", kWsVScroll);
  const Window paletteText = Child(palettePane, u"PaletteText");
  for (const WheelRouting routing : kRoutings) {
    for (const bool paletteClicked : {false, true}) {
      SCOPED_TRACE(std::string(RoutingName(routing)) + (paletteClicked ? ", palette clicked" : ""));
      desk.wheel.routing = routing;
      desk.input.Click(editorEdit);
      if (paletteClicked) desk.input.Click(paletteText);
      EXPECT_EQ(editor, desk.input.foreground);
      EXPECT_EQ(editorEdit, desk.input.Focus());
      desk.windows.underCursor = paletteText;
      desk.ResetObservations();
      const sim::Delivery delivery = desk.wheel.Turn(120, kOverText);
      EXPECT_EQ(1, delivery.result);
      ASSERT_EQ(1u, desk.log.Posts().size());
      EXPECT_EQ(palettePane, desk.log.Posts().front().window);
      EXPECT_TRUE(desk.log.FocusChanges().empty());
      EXPECT_TRUE(desk.log.Activations().empty());
      EXPECT_EQ(editorEdit, desk.input.Focus());
      EXPECT_EQ(editor, desk.input.foreground);
    }
  }
}

// The simulated desktop's WindowFromPoint retrieves no hidden or disabled window: a child passed
// over gives its parent, a top-level window what lies behind it (the desktop when nothing does);
// the top-level window at the point is found whether it is enabled or not.
TEST_F(WheelRoutingTest, WindowFromPointPassesOverHiddenAndDisabledWindows) {
  const struct {
    const char* what;
    Window changed;
    bool enabled, visible;
    Window at, topLevelAt;
  } cases[] = {
      {"all shown and enabled", kNoWindow, true, true, editorText, editor},
      {"the pane disabled", editorPane, false, true, editor, editor},
      {"the text hidden", editorText, true, false, editorPane, editor},
      {"the frame disabled", editor, false, true, viewerText, editor},
      {"the frame hidden", editor, true, false, viewerText, viewer},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    desk.windows.underCursor = editorText;
    if (c.changed != kNoWindow) {
      desk.windows.State(c.changed).enabled = c.enabled;
      desk.windows.State(c.changed).visible = c.visible;
    }
    EXPECT_EQ(c.at, platform::WindowAt(kOverText));
    EXPECT_EQ(c.topLevelAt, platform::TopLevelAt(kOverText));
    if (c.changed != kNoWindow) {
      desk.windows.State(c.changed).enabled = true;
      desk.windows.State(c.changed).visible = true;
    }
  }
  desk.windows.State(editor).enabled = false;
  desk.windows.State(viewer).rect = {200, 200, 300, 300};
  EXPECT_EQ(desk.windows.Desktop(), platform::WindowAt(kOverText));
}

// The editor is disabled by its modal dialog, and the viewer lies behind it at the cursor.
// WindowFromPoint passes the disabled frame over and answers the viewer's text; the turn must not go
// to a window the user does not see there. Nothing is posted; the foreground rule cancels the turn,
// and without it the system delivers it where it meant to.
TEST_F(WheelRoutingTest, TurnOverAFrameDisabledByItsModalDialogGoesToNoWindowBehindIt) {
  const Window dialog = desk.windows.Create(
      {.className = u"#32770", .owner = editor, .style = platform::kWsPopup, .rect = {300, 300, 500, 500}});
  const Window dialogEdit = desk.windows.Create({.className = u"Edit", .parent = dialog, .rect = {310, 310, 400, 400}});
  desk.windows.State(editor).enabled = false;
  desk.input.Click(dialogEdit);
  desk.windows.underCursor = editorText;
  ASSERT_EQ(viewerText, platform::WindowAt(kOverText));
  ASSERT_EQ(editor, platform::TopLevelAt(kOverText));
  for (const bool requireForeground : {true, false}) {
    desk.registry.SetSwitch(kRequireForegroundWindow.valueName, requireForeground);
    RestartProcess();
    for (const WheelRouting routing : kRoutings) {
      SCOPED_TRACE(std::string(RoutingName(routing)) + (requireForeground ? ", foreground rule" : ""));
      desk.wheel.routing = routing;
      desk.ResetObservations();
      const sim::Delivery delivery = desk.wheel.Turn(-120, kOverText);
      EXPECT_TRUE(delivery.hookRan);
      EXPECT_EQ(routing == WheelRouting::pointer ? editorText : dialogEdit, delivery.messageWindow);
      EXPECT_EQ(requireForeground ? 1 : 0, delivery.result);
      EXPECT_TRUE(desk.log.Posts().empty());
      EXPECT_TRUE(desk.log.FocusChanges().empty());
      EXPECT_EQ(dialog, desk.input.foreground);
    }
  }
}

TEST_F(WheelRoutingTest, ModernWindowsAreLeftToTheSystem) {
  const std::u16string modernClasses[] = {
      u"Windows.UI.Core.CoreWindow", u"Windows.UI.Input.InputSite.WindowClass",
      u"Microsoft.UI.Content.DesktopChildSiteBridge", u"ApplicationFrameWindow",
      u"ApplicationFrameInputSinkWindow", u"Windows.UI.Composition.DesktopWindowContentBridge"};
  for (const std::u16string& modern : modernClasses) {
    // A user's rules cannot make them targets or translate them.
    desk.registry.AddRule(modern, SWC_ALWAYS | SWC_TRANSLATE | SWC_FOCUS);
  }
  RestartProcess();
  for (const std::u16string& modern : modernClasses) {
    // The site itself scrollable and under the cursor; a plain child inside it; a site inside a
    // scrollable window of a Win32 program (a XAML island).
    const Window site = desk.windows.Create({.className = modern, .parent = editorPane, .style = kWsVScroll});
    const Window inside = Child(site, u"SiteChild", kWsVScroll);
    for (const Window underCursor : {site, inside}) {
      for (const WheelRouting routing : kRoutings) {
        desk.wheel.routing = routing;
        desk.windows.underCursor = underCursor;
        desk.input.Click(editorEdit);
        desk.ResetObservations();
        const sim::Delivery delivery = desk.wheel.Turn(120, kOverText);
        EXPECT_TRUE(delivery.hookRan);
        EXPECT_EQ(0, delivery.result) << std::string(modern.begin(), modern.end()) << " " << RoutingName(routing);
        EXPECT_TRUE(desk.log.Posts().empty());
        EXPECT_TRUE(desk.log.FocusChanges().empty());
        EXPECT_EQ(editorEdit, desk.input.Focus());
      }
    }
    // With the focus in the site and no target under the cursor, its rule does not translate either.
    desk.wheel.routing = WheelRouting::focus;
    desk.windows.underCursor = editorEdit;
    desk.input.Click(site);
    desk.ResetObservations();
    EXPECT_EQ(0, desk.wheel.Turn(120, kOverText).result);
    EXPECT_TRUE(desk.log.Posts().empty());
  }
}

// Before anyone has saved settings there is no key; a XAML island in a scrollable pane is still left
// to the system rather than scrolled through the pane.
TEST_F(HookTest, ModernWindowsAreLeftToTheSystemWithoutASettingsKey) {
  const Window frame = TopLevel(u"IslandHost");
  const Window pane = Child(frame, u"HostPane", kWsVScroll);
  const Window island = Child(pane, u"Windows.UI.Input.InputSite.WindowClass");
  const Window edit = Child(frame, u"Edit");
  for (const WheelRouting routing : kRoutings) {
    desk.wheel.routing = routing;
    desk.windows.underCursor = island;
    desk.input.Click(edit);
    desk.ResetObservations();
    EXPECT_EQ(0, desk.wheel.Turn(120, kOverText).result) << RoutingName(routing);
    EXPECT_TRUE(desk.log.Posts().empty()) << RoutingName(routing);
    EXPECT_EQ(edit, desk.input.Focus());
  }
  // The plain pane beside the island is still redirected: only the modern list is loaded.
  desk.wheel.routing = WheelRouting::focus;
  desk.windows.underCursor = pane;
  desk.ResetObservations();
  EXPECT_EQ(1, desk.wheel.Turn(120, kOverText).result);
  EXPECT_EQ(1u, desk.log.Posts().size());
}

TEST_F(WheelRoutingTest, CaptureAndFocusAreReadInOneQuery) {
  for (const bool queryFails : {false, true}) {
    for (const bool captured : {false, true}) {
      SCOPED_TRACE(std::string(queryFails ? "query fails" : "query answers") + (captured ? ", captured" : ""));
      desk.input.threadInputFails = queryFails;
      desk.input.Capture(captured ? editorEdit : kNoWindow);
      desk.input.Click(editorEdit);
      desk.windows.underCursor = editorText;
      desk.ResetObservations();
      EXPECT_EQ(captured ? 0 : 1, desk.wheel.Roll(editorEdit, 120, kOverText));
      const auto posts = desk.log.Posts();
      EXPECT_EQ(captured ? kNoWindow : editorPane, posts.empty() ? kNoWindow : posts.front().window);
      EXPECT_EQ(captured ? editorEdit : editorPane, desk.input.Focus());
      EXPECT_EQ(1u, desk.calls.Of(Op::readThreadInput));
      // Only when the one query fails are the two single calls made.
      EXPECT_EQ(queryFails ? 1u : 0u, desk.calls.Of(Op::captureWindow));
      EXPECT_EQ(queryFails ? 1u : 0u, desk.calls.Of(Op::focusWindow));
    }
  }
}

}  // namespace
}  // namespace vorlix::hook::test
