#include <iterator>
#include <string>

#include "foreground_rule.h"
#include "hook_procedure.h"
#include "hook_test_fixture.h"
#include "settings_schema.h"

namespace vorlix::hook::test {
namespace {

using namespace schema;
using platform::kWsHScroll;
using platform::kWsVScroll;
using sim::Op;

constexpr int kHcNoRemove = 3;
constexpr std::uint32_t kWmLButtonDown = 0x0201;
constexpr std::uint32_t kWmRButtonUp = 0x0205;
constexpr std::uint32_t kOtherProcess = 4242;
constexpr std::uint32_t kOtherThread = 4243;  // a thread of kOtherProcess: a thread belongs to one process

// A frame with a scrollable pane, and the focus in an edit box beside it.
class HookProcedureTest : public HookTest {
 protected:
  HookProcedureTest() {
    UseSettingsKey();
    frame = TopLevel(u"Frame");
    pane = Child(frame, u"Pane", kWsVScroll);
    inner = Child(pane, u"Label");
    focusEdit = Child(frame, u"Edit");
    desk.input.Click(focusEdit);
  }

  // A turn of the vertical or the horizontal wheel.
  LResult Turn(bool horizontal, Window messageWindow, std::int16_t delta, Point pt = {10, 20}) {
    return horizontal ? desk.wheel.Tilt(messageWindow, delta, pt) : desk.wheel.Roll(messageWindow, delta, pt);
  }

  // The one message posted, or a failure when there was not exactly one.
  sim::LoggedMessage OnlyPost() {
    const auto posts = desk.log.Posts();
    EXPECT_EQ(1u, posts.size());
    return posts.empty() ? sim::LoggedMessage{} : posts.front();
  }

  Window frame;
  Window pane;
  Window inner;
  Window focusEdit;
};

TEST_F(HookProcedureTest, NonWheelMessagesMakeNoWindowSystemCallAndTakeNoLock) {
  desk.windows.underCursor = inner;
  const struct {
    int code;
    std::uint32_t message;
  } cases[] = {{platform::kHcAction, platform::kWmMouseMove}, {platform::kHcAction, kWmLButtonDown},
               {platform::kHcAction, kWmRButtonUp},        {kHcNoRemove, platform::kWmMouseWheel},
               {kHcNoRemove, platform::kWmMouseHWheel},    {kHcNoRemove, platform::kWmMouseMove}};
  for (const auto& c : cases) {
    desk.ResetObservations();
    const sim::HookRecord record{{10, 20}, focusEdit, 120u << 16};
    EXPECT_EQ(0, desk.wheel.Hook(c.code, c.message, record)) << c.message;
    EXPECT_EQ(1u, desk.calls.Of(Op::callNextHook));
    EXPECT_EQ(0u, desk.calls.Except(Op::callNextHook)) << c.message;
    EXPECT_EQ(0u, desk.locks.Enters()) << c.message;
    EXPECT_TRUE(desk.log.entries.empty());
  }
  EXPECT_TRUE(CurrentSettings().needLoad);
}

TEST_F(HookProcedureTest, ManyRulesCostNoComparisonAndEachClassNameIsReadOnce) {
  // 1,000 rules of every kind, half of them qualified (for this program and for another), none
  // naming a window under the cursor: the search walks the chain up to the pane.
  const std::uint32_t kinds[] = {SWC_ALWAYS, SWC_NEVER, SWC_IFSCROLLBAR | SWC_TRANSLATE, SWC_IFSCROLLBAR | SWC_FOCUS,
                                 SWC_IFSCROLLBAR | SWC_NOFOCUS};
  for (int i = 0; i < 1000; ++i) {
    const std::string number = std::to_string(i);
    std::u16string name = u"Rule" + std::u16string(number.begin(), number.end());
    if (i % 4 == 1) name = u"<sample.exe>\\" + name;
    if (i % 4 == 3) name = u"<other.exe>\\" + name;
    desk.registry.AddRule(name, kinds[i % std::size(kinds)]);
  }
  desk.windows.underCursor = Child(Child(inner, u"Deeper"), u"Deepest");
  EXPECT_EQ(1, desk.wheel.Roll(focusEdit, 120));  // loads the settings
  desk.ResetObservations();
  EXPECT_EQ(1, desk.wheel.Roll(focusEdit, 120));
  EXPECT_EQ(pane, OnlyPost().window);
  // Four windows from the cursor up to the pane and the frame above it (the auto-suggest test), the
  // focus edit (no list match): one name read each at most. The desktop above the frame is no
  // auto-suggest list nor modern host: its name is not read.
  EXPECT_LE(desk.calls.Of(Op::classNameOf), 5u);
  // The built-in auto-suggest entry, whose hyphen keeps it out of the hash table, is compared with
  // the frame's name only: none of the others asks for a comparison.
  EXPECT_LE(desk.calls.Of(Op::equalNoCase), 1u);
  EXPECT_EQ(0u, desk.locks.Enters());
}

TEST_F(HookProcedureTest, NextHooksNonzeroResultIsReturnedAndNothingHappens) {
  desk.windows.underCursor = inner;
  desk.wheel.nextHookResult = 5;
  EXPECT_EQ(5, desk.wheel.Roll(focusEdit, 120));
  EXPECT_TRUE(desk.log.entries.empty());
  EXPECT_EQ(0u, desk.locks.Enters());
}

TEST_F(HookProcedureTest, ServiceProcessAndExcludedProgramLetEveryRollGoOn) {
  desk.windows.underCursor = inner;
  desk.processes.installerProcessId = desk.processes.processId;
  EXPECT_EQ(0, desk.wheel.Roll(focusEdit, 120));
  EXPECT_EQ(0u, desk.calls.Of(Op::windowAt));

  desk.processes.installerProcessId = 0;
  desk.registry.ExcludeProgram(u"SAMPLE.EXE");
  EXPECT_EQ(0, desk.wheel.Roll(focusEdit, 120));
  EXPECT_EQ(0, desk.wheel.Roll(focusEdit, -120));
  EXPECT_EQ(0u, desk.calls.Of(Op::windowAt));
  EXPECT_TRUE(desk.log.entries.empty());
}

TEST_F(HookProcedureTest, WhilePausedEveryTurnGoesOnUntouchedFromTheNextTurnUntilResumed) {
  desk.windows.underCursor = inner;
  EXPECT_EQ(1, desk.wheel.Roll(focusEdit, 120)) << "running: the turn is redirected";
  OnlyPost();

  desk.processes.servicePaused = true;
  for (const bool restarted : {false, true}) {
    // A program that already runs, then one whose library is loaded while paused.
    if (restarted) RestartProcess();
    for (const bool horizontal : {false, true}) {
      desk.ResetObservations();
      EXPECT_EQ(0, Turn(horizontal, focusEdit, -240)) << restarted << horizontal;
      EXPECT_EQ(1u, desk.calls.Of(Op::callNextHook));
      EXPECT_EQ(0u, desk.calls.Except(Op::callNextHook)) << "no window looked at";
      EXPECT_EQ(0u, desk.locks.Enters());
      EXPECT_TRUE(desk.log.entries.empty());
    }
  }
  EXPECT_TRUE(CurrentSettings().needLoad) << "a paused turn does not load the settings";
  desk.ResetObservations();
  desk.wheel.nextHookResult = 5;
  EXPECT_EQ(5, desk.wheel.Roll(focusEdit, 120)) << "the chain's answer stands";
  desk.wheel.nextHookResult = 0;

  desk.processes.servicePaused = false;
  desk.ResetObservations();
  EXPECT_EQ(1, desk.wheel.Roll(focusEdit, 120)) << "resumed: redirected again";
  EXPECT_EQ(pane, OnlyPost().window);
}

TEST_F(HookProcedureTest, RollIsPostedToTheScrollableWindowUnderTheCursor) {
  for (const bool horizontal : {false, true}) {
    RestartProcess();
    desk.ResetObservations();
    desk.input.Click(focusEdit);
    desk.windows.underCursor = inner;
    desk.input.keys[0x10] = 0x80;  // VK_SHIFT
    EXPECT_EQ(1, Turn(horizontal, focusEdit, -240, {300, 400}));
    const sim::LoggedMessage post = OnlyPost();
    EXPECT_EQ(pane, post.window);
    EXPECT_EQ(horizontal ? platform::kWmMouseHWheel : platform::kWmMouseWheel, post.message);
    EXPECT_EQ(WParam{0xFF100004}, post.wParam);  // delta -240 in the high word, MK_SHIFT
    EXPECT_EQ(LParam{(400 << 16) | 300}, post.lParam);
    EXPECT_EQ(pane, desk.input.Focus());
    EXPECT_TRUE(desk.locks.AllLeft());
  }
}

TEST_F(HookProcedureTest, HorizontalWheelSwitchOffLeavesTiltsToTheSystemOnly) {
  desk.registry.SetSwitch(kHorizontalWheel.valueName, 0);
  desk.windows.underCursor = inner;
  EXPECT_EQ(0, desk.wheel.Tilt(focusEdit, 120));
  EXPECT_TRUE(desk.log.entries.empty());
  EXPECT_EQ(0u, desk.calls.Of(Op::windowAt));
  EXPECT_EQ(1, desk.wheel.Roll(focusEdit, 120));
  EXPECT_EQ(platform::kWmMouseWheel, OnlyPost().message);

  desk.registry.SetSwitch(kHorizontalWheel.valueName, 1);
  RestartProcess();
  desk.ResetObservations();
  EXPECT_EQ(1, desk.wheel.Tilt(focusEdit, 120));
  EXPECT_EQ(platform::kWmMouseHWheel, OnlyPost().message);
}

TEST_F(HookProcedureTest, TargetThatIsTheMessageWindowGetsTheRollUnchanged) {
  desk.windows.underCursor = inner;
  EXPECT_EQ(0, desk.wheel.Roll(pane, 120));
  EXPECT_TRUE(desk.log.entries.empty());
  EXPECT_EQ(focusEdit, desk.input.Focus());
}

TEST_F(HookProcedureTest, CaptureByAnotherWindowLetsTheRollGoOnButCaptureByTheTargetDoesNot) {
  for (const bool horizontal : {false, true}) {
    desk.ResetObservations();
    desk.windows.underCursor = inner;
    desk.input.Capture(focusEdit);
    EXPECT_EQ(0, Turn(horizontal, focusEdit, 120));
    EXPECT_TRUE(desk.log.Posts().empty());
    desk.input.Capture(pane);
    EXPECT_EQ(1, Turn(horizontal, focusEdit, 120));
    EXPECT_EQ(pane, OnlyPost().window);
  }
}

// Threads joined by AttachThreadInput share one capture ("AttachThreadInput function": they
// "share ... input states"): a drag held by a window of another thread joined to this one takes the
// wheel as the system meant it, whether the capture is read in one query or by GetCapture.
TEST_F(HookProcedureTest, CaptureHeldOnAThreadJoinedToThisOneLetsTheRollGoOn) {
  constexpr std::uint32_t kWorkerThread = 2002;  // a second thread of this process
  const Window workerFrame = desk.windows.Create({.className = u"WorkerFrame", .threadId = kWorkerThread});
  const Window dragSource = desk.windows.Create({.className = u"Canvas", .parent = workerFrame, .threadId = kWorkerThread});
  ASSERT_TRUE(desk.input.AttachThreads(kWorkerThread, desk.processes.threadId, true));
  desk.input.Capture(dragSource);
  ASSERT_EQ(dragSource, desk.input.Calling().capture);
  desk.windows.underCursor = inner;
  for (const bool oneQuery : {true, false}) {
    desk.input.threadInputFails = !oneQuery;
    desk.ResetObservations();
    EXPECT_EQ(0, desk.wheel.Roll(focusEdit, 120)) << oneQuery;
    EXPECT_TRUE(desk.log.Posts().empty()) << oneQuery;
  }
}

TEST_F(HookProcedureTest, ControlAndShiftReachThePostedKeyState) {
  desk.windows.underCursor = inner;
  desk.input.keys[0x11] = 0x80;  // VK_CONTROL
  desk.input.keys[0x10] = 0x81;  // VK_SHIFT, toggled too
  desk.input.keys[0x01] = 0x01;  // VK_LBUTTON only toggled: not down
  EXPECT_EQ(1, desk.wheel.Roll(focusEdit, 120));
  EXPECT_EQ(0x000Cu, OnlyPost().wParam & 0xFFFF);
}

TEST_F(HookProcedureTest, NegativeCoordinatesArePostedAsTheirLow16Bits) {
  desk.windows.underCursor = inner;
  EXPECT_EQ(1, desk.wheel.Roll(focusEdit, 120, {-1, -300}));
  EXPECT_EQ(LParam{0xFED4FFFF}, OnlyPost().lParam);
}

TEST_F(HookProcedureTest, ForegroundRuleDecidesWithProcessTopLevelWindowOwnerAndMdiChild) {
  // An MDI frame with two children and a dialog owned by the frame, another top-level window of this
  // process, and a window of another process.
  const Window client = Child(frame, u"MDIClient");
  const NewWindow mdi{.className = u"Doc", .parent = client, .exStyle = platform::kWsExMdiChild};
  const Window docA = desk.windows.Create(mdi);
  const Window docB = desk.windows.Create(mdi);
  const Window viewA = Child(docA, u"View", kWsVScroll);
  const Window editA = Child(docA, u"Edit");
  const Window viewB = Child(docB, u"View", kWsVScroll);
  const Window owned = desk.windows.Create({.className = u"#32770", .owner = frame});
  const Window ownedList = Child(owned, u"List", kWsVScroll);
  const Window otherList = Child(TopLevel(u"Other"), u"List", kWsVScroll);
  // A label in a view of an MDI child, and an MDI child inside the frame's pane: turns redirected to
  // a window the message window lies in.
  const Window labelInViewA = Child(viewA, u"Label");
  const Window docInPane = desk.windows.Create({.className = u"Doc", .parent = pane, .exStyle = platform::kWsExMdiChild});
  const Window editInDocInPane = Child(docInPane, u"Edit");
  const Window foreignTop =
      desk.windows.Create({.className = u"Foreign", .processId = kOtherProcess, .threadId = kOtherThread});
  const Window foreignList = desk.windows.Create(
      {.className = u"List", .parent = foreignTop, .style = kWsVScroll, .processId = kOtherProcess, .threadId = kOtherThread});
  const struct {
    const char* what;
    Window messageWindow;
    Window target;
    bool posted;
  } cases[] = {
      {"another process", focusEdit, foreignList, false},
      {"another top-level window", focusEdit, otherList, false},
      {"dialog owned by the focus window's frame", focusEdit, ownedList, true},
      {"same frame", focusEdit, pane, true},
      {"two MDI children of one frame", editA, viewB, false},
      {"same MDI child", editA, viewA, true},
      {"MDI child from outside any MDI child", focusEdit, viewA, true},
      {"the view of an MDI child that the message window lies in", labelInViewA, viewA, true},
      {"the pane around the MDI child that the message window lies in", editInDocInPane, pane, true},
  };
  for (const bool horizontal : {false, true}) {
    for (const auto& c : cases) {
      RestartProcess();
      desk.ResetObservations();
      desk.input.Click(c.messageWindow);
      desk.windows.underCursor = c.target;
      EXPECT_EQ(1, Turn(horizontal, c.messageWindow, 120)) << c.what << horizontal;
      EXPECT_EQ(c.posted ? 1u : 0u, desk.log.Posts().size()) << c.what << horizontal;
    }
  }

  // With the rule off, another process's window receives the roll.
  desk.registry.SetSwitch(kRequireForegroundWindow.valueName, 0);
  RestartProcess();
  desk.ResetObservations();
  desk.windows.underCursor = foreignList;
  EXPECT_EQ(1, desk.wheel.Roll(focusEdit, 120));
  EXPECT_EQ(foreignList, OnlyPost().window);
}

TEST_F(HookProcedureTest, TopAndMdiChildFindsTheTopOfTheParentChainAndTheOutermostMdiChild) {
  const Window outer = desk.windows.Create({.className = u"Doc", .parent = frame, .exStyle = platform::kWsExMdiChild});
  const Window nested = desk.windows.Create({.className = u"Doc", .parent = outer, .exStyle = platform::kWsExMdiChild});
  const Window leaf = Child(nested, u"Leaf");
  const Window popup = desk.windows.Create({.className = u"Popup", .owner = frame});
  const TopAndMdi fromLeaf = TopAndMdiChild(leaf);
  EXPECT_EQ(frame, fromLeaf.top);
  EXPECT_EQ(outer, fromLeaf.mdiChild);
  EXPECT_EQ(frame, TopAndMdiChild(popup).top);
  EXPECT_EQ(kNoWindow, TopAndMdiChild(popup).mdiChild);
  EXPECT_EQ(frame, TopAndMdiChild(frame).top);
}

TEST_F(HookProcedureTest, WithoutTargetTheRulesDecideWhetherTheRollGoesOn) {
  const Window plain = Child(TopLevel(u"Plain"), u"Label");
  const Window foreign = desk.windows.Create({.className = u"Foreign", .processId = kOtherProcess, .threadId = kOtherThread});
  const Window dropdownList = Child(TopLevel(u"Auto-Suggest Dropdown"), u"List", kWsVScroll);
  const Window foreignDropdown =
      desk.windows.Create({.className = u"Auto-Suggest Dropdown", .processId = kOtherProcess, .threadId = kOtherThread});
  const Window foreignDropdownList = desk.windows.Create(
      {.className = u"List", .parent = foreignDropdown, .style = kWsVScroll, .processId = kOtherProcess, .threadId = kOtherThread});
  const Window sameFrameLabel = Child(frame, u"Label");
  const struct {
    const char* what;
    bool requireWheelable;
    bool requireForeground;
    Window underCursor;
    LResult result;
  } cases[] = {
      {"wheelable required", true, false, sameFrameLabel, 1},
      {"wheelable required over a drop-down", true, true, dropdownList, 1},
      {"nothing under the cursor", false, true, kNoWindow, 1},
      {"nothing under the cursor, no rules", false, false, kNoWindow, 0},
      {"another top-level window", false, true, plain, 1},
      {"another process", false, true, foreign, 1},
      {"same frame", false, true, sameFrameLabel, 0},
      {"inside a drop-down: the foreground rule is not applied", false, true, foreignDropdownList, 0},
  };
  for (const bool horizontal : {false, true}) {
    for (const auto& c : cases) {
      desk.registry.SetSwitch(kRequireWheelableWindow.valueName, c.requireWheelable);
      desk.registry.SetSwitch(kRequireForegroundWindow.valueName, c.requireForeground);
      RestartProcess();
      desk.ResetObservations();
      desk.windows.underCursor = c.underCursor;
      EXPECT_EQ(c.result, Turn(horizontal, focusEdit, 120)) << c.what << horizontal;
      EXPECT_TRUE(desk.log.Posts().empty()) << c.what << horizontal;
    }
  }
}

// A turn over a window with nothing to scroll up to the desktop: the way up ends at the desktop
// window, whose class is documented, so its name is not asked for; a rule naming that class still
// makes the desktop the target, as it did when the name was read.
TEST_F(HookProcedureTest, DesktopWindowOnTheWayUpIsKnownByItsDocumentedClass) {
  const Window label = Child(TopLevel(u"Plain"), u"Label");
  desk.windows.underCursor = label;
  desk.registry.SetSwitch(kRequireForegroundWindow.valueName, 0);
  RestartProcess();
  desk.ResetObservations();
  EXPECT_EQ(0, desk.wheel.Roll(label, 120));
  EXPECT_TRUE(desk.log.Posts().empty());
  // The label and its frame, no third.
  EXPECT_EQ(2u, desk.calls.Of(Op::classNameOf));

  desk.registry.AddRule(u"#32769", SWC_ALWAYS);
  RestartProcess();
  desk.ResetObservations();
  EXPECT_EQ(1, desk.wheel.Roll(label, 120));
  EXPECT_EQ(desk.windows.Desktop(), OnlyPost().window);
  EXPECT_EQ(2u, desk.calls.Of(Op::classNameOf));
}

TEST_F(HookProcedureTest, WithoutTargetTranslationForTheMessageWindowStillApplies) {
  desk.registry.AddRule(u"Edit", SWC_IFSCROLLBAR | SWC_TRANSLATE);
  const Window dropdown = desk.windows.Create({.className = u"Auto-Suggest Dropdown", .processId = kOtherProcess, .threadId = kOtherThread});
  desk.windows.underCursor =
      desk.windows.Create({.className = u"List", .parent = dropdown, .style = kWsVScroll, .processId = kOtherProcess, .threadId = kOtherThread});
  EXPECT_EQ(1, desk.wheel.Roll(focusEdit, 120));
  const auto posts = desk.log.Posts();
  ASSERT_EQ(3u, posts.size());
  EXPECT_EQ(focusEdit, posts[0].window);
  EXPECT_EQ(platform::kWmVScroll, posts[0].message);
}

TEST_F(HookProcedureTest, TargetSearchByStyleAndClassRules) {
  desk.registry.AddRule(u"Never", SWC_NEVER);
  desk.registry.AddRule(u"Always", SWC_ALWAYS);
  desk.registry.AddRule(u"NeverScrolls", SWC_ALWAYS | SWC_NEVER);  // Always wins
  const struct {
    const char* what;
    std::u16string className;
    std::uint32_t style;
    bool isTarget;  // otherwise the scrollable pane around it is
  } cases[] = {
      {"vertical scroll bar", u"Label", kWsVScroll, true},
      {"horizontal scroll bar", u"Label", kWsHScroll, true},
      {"no scroll bar", u"Label", 0, false},
      {"Never rule despite scroll bars", u"never", kWsVScroll | kWsHScroll, false},
      {"Always rule without scroll bars", u"ALWAYS", 0, true},
      {"Always and Never", u"NeverScrolls", 0, true},
      {"multi-line EDIT", u"Edit", platform::kEsMultiline, true},
      {"single-line EDIT", u"Edit", 0, false},
      {"multi-line RichEdit20W", u"RichEdit20W", platform::kEsMultiline, true},
      {"multi-line style on another class", u"Label", platform::kEsMultiline, false},
  };
  for (const bool horizontal : {false, true}) {
    for (const auto& c : cases) {
      RestartProcess();
      desk.ResetObservations();
      const Window w = Child(pane, c.className, c.style);
      desk.windows.underCursor = w;
      EXPECT_EQ(1, Turn(horizontal, focusEdit, 120)) << c.what << horizontal;
      EXPECT_EQ(c.isTarget ? w : pane, OnlyPost().window) << c.what << horizontal;
    }
  }
}

TEST_F(HookProcedureTest, WithoutSettingsKeyAMultilineEditIsNotWheelable) {
  desk.registry.FindKey(sim::Registry::SettingsPath())->readable = false;
  desk.windows.underCursor = Child(frame, u"EDIT", platform::kEsMultiline);
  LoadSettingsOnce();
  EXPECT_EQ(kNoWindow, FindWheelTarget({0, 0}).target);
}

TEST_F(HookProcedureTest, CandidateInsideAnAutoSuggestDropdownIsBlocked) {
  LoadSettingsOnce();
  const Window dropdown = TopLevel(u"Auto-Suggest Dropdown");
  const Window list = Child(Child(dropdown, u"Host"), u"List", kWsVScroll);
  desk.windows.underCursor = list;
  const WheelTarget found = FindWheelTarget({0, 0});
  EXPECT_EQ(kNoWindow, found.target);
  EXPECT_EQ(list, found.underCursor);
  EXPECT_TRUE(found.blocked);

  desk.windows.underCursor = inner;
  const WheelTarget plain = FindWheelTarget({0, 0});
  EXPECT_EQ(pane, plain.target);
  EXPECT_FALSE(plain.blocked);
}

TEST_F(HookProcedureTest, SearchEndsAtTheDesktopWindow) {
  LoadSettingsOnce();
  desk.windows.underCursor = inner;
  desk.windows.State(pane).style = 0;
  EXPECT_EQ(kNoWindow, FindWheelTarget({0, 0}).target);
  desk.windows.State(desk.windows.Desktop()).style = kWsVScroll;
  EXPECT_EQ(desk.windows.Desktop(), FindWheelTarget({0, 0}).target);
}

// Only a turn that is on its way moves the focus; the target's thread (this one, when the focus
// moves) handles the post after the focus change all the same.
TEST_F(HookProcedureTest, FocusFollowsTheRollOnceItIsPosted) {
  desk.windows.underCursor = inner;
  EXPECT_EQ(1, desk.wheel.Roll(focusEdit, 120));
  ASSERT_EQ(2u, desk.log.entries.size());
  EXPECT_EQ(sim::LoggedMessage::Kind::post, desk.log.entries[0].kind);
  EXPECT_EQ(pane, desk.log.entries[0].window);
  EXPECT_EQ(sim::LoggedMessage::Kind::focus, desk.log.entries[1].kind);
  EXPECT_EQ(pane, desk.log.entries[1].window);
}

}  // namespace
}  // namespace vorlix::hook::test
