#include <iterator>
#include <optional>
#include <vector>

#include "hook_test_fixture.h"
#include "scroll_translation.h"
#include "settings_schema.h"

namespace vorlix::hook::test {
namespace {

using namespace schema;
using platform::Rect;
using platform::kSbLineDown;
using platform::kSbLineLeft;
using platform::kSbLineRight;
using platform::kSbLineUp;
using platform::kSbPageDown;
using platform::kSbPageUp;
using platform::kWsHScroll;
using platform::kWsVScroll;

// A window of a class with the "Translate" rule inside a frame; TransferFocus is off.
class ScrollTranslationTest : public HookTest {
 protected:
  ScrollTranslationTest() {
    desk.registry.AddRule(u"Grid", SWC_IFSCROLLBAR | SWC_TRANSLATE);
    desk.registry.SetSwitch(kTransferFocus.valueName, 0);
    frame = TopLevel(u"Frame");
    grid = Child(frame, u"Grid", kWsVScroll);
    LoadSettingsOnce();
  }

  platform::MouseRecord Roll(std::int16_t delta, Point pt = {50, 50}) { return {pt, frame, delta, false}; }
  platform::MouseRecord Tilt(std::int16_t delta, Point pt = {50, 50}) { return {pt, frame, delta, true}; }

  // A new process: no turn before this one left anything to add up with.
  void ForgetEarlierTurns() {
    RestartProcess();
    LoadSettingsOnce();
  }

  Window Bar(Window parent, Rect rect, std::uint32_t style, bool enabled = true, bool visible = true,
             std::u16string className = u"ScrollBar") {
    return desk.windows.Create({.className = std::move(className), .parent = parent, .style = style, .rect = rect,
                                .enabled = enabled, .visible = visible});
  }

  Window frame;
  Window grid;
};

// Lines per notch for the vertical wheel, characters per notch for the horizontal one.
TEST_F(ScrollTranslationTest, CountAndCommandFollowTheDeltaAndTheStepsPerNotchOnEitherAxis) {
  enum class Axis { vertical, horizontal };
  constexpr Axis kVertical = Axis::vertical;
  constexpr Axis kHorizontal = Axis::horizontal;
  constexpr std::uint32_t kPage = platform::kWheelPageScroll;
  const struct {
    const char* what;
    Axis axis;
    std::optional<std::uint32_t> steps;  // none: the setting cannot be read
    std::int16_t delta;
    std::size_t count;
    WParam command;
  } rows[] = {
      {"a notch up", kVertical, 3, 120, 3, kSbLineUp},
      {"two notches down", kVertical, 3, -240, 6, kSbLineDown},
      {"eight notches: 24 lines, capped", kVertical, 3, 960, 20, kSbLineUp},
      {"half a notch: one and a half lines", kVertical, 3, 60, 1, kSbLineUp},
      {"just under a notch down", kVertical, 3, -119, 2, kSbLineDown},
      {"a quarter notch: three quarters of a line", kVertical, 3, 30, 0, kSbLineUp},
      {"no delta: down, but nothing", kVertical, 3, 0, 0, kSbLineDown},
      {"no lines per notch", kVertical, 0, 120, 0, kSbLineUp},
      {"setting unreadable: 3 lines", kVertical, std::nullopt, 240, 6, kSbLineUp},
      {"page mode: a page up", kVertical, kPage, 120, 1, kSbPageUp},
      {"page mode, just under a notch", kVertical, kPage, 119, 0, kSbPageUp},
      {"page mode, no delta", kVertical, kPage, 0, 0, kSbPageDown},
      {"page mode: one page a turn, however far", kVertical, kPage, -360, 1, kSbPageDown},
      {"a huge setting is capped, not wrapped", kVertical, 0xFFFFFFFE, 120, 20, kSbLineUp},
      {"a huge setting, the largest turn down", kVertical, 0x80000000, -32768, 20, kSbLineDown},
      {"the largest turn up", kVertical, 7, 32767, 20, kSbLineUp},
      {"a positive delta tilts right", kHorizontal, 3, 120, 3, kSbLineRight},
      {"two notches left", kHorizontal, 3, -240, 6, kSbLineLeft},
      {"five characters a notch", kHorizontal, 5, 120, 5, kSbLineRight},
      {"setting unreadable: 3 characters", kHorizontal, std::nullopt, 120, 3, kSbLineRight},
      {"no characters per notch", kHorizontal, 0, 120, 0, kSbLineRight},
      {"a third of a notch: one character", kHorizontal, 3, 40, 1, kSbLineRight},
      {"ten notches: 30 characters, capped like lines", kHorizontal, 3, 1200, 20, kSbLineRight},
      {"no page mode sideways: just capped", kHorizontal, kPage, -120, 20, kSbLineLeft},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    ForgetEarlierTurns();
    desk.ResetObservations();
    const bool horizontal = row.axis == Axis::horizontal;
    // The other axis's setting plays no part.
    desk.wheel.lines = horizontal ? 7 : row.steps;
    desk.wheel.chars = horizontal ? row.steps : 7;
    desk.windows.State(grid).style = horizontal ? kWsHScroll : kWsVScroll;
    EXPECT_EQ(Translation::handled, TranslateToScroll(horizontal ? Tilt(row.delta) : Roll(row.delta), grid));
    const auto posts = desk.log.Posts();
    ASSERT_EQ(row.count, posts.size());
    for (const sim::LoggedMessage& post : posts) {
      EXPECT_EQ(grid, post.window);
      EXPECT_EQ(horizontal ? platform::kWmHScroll : platform::kWmVScroll, post.message);
      EXPECT_EQ(row.command, post.wParam);
      EXPECT_EQ(0, post.lParam);
    }
  }
}

TEST_F(ScrollTranslationTest, MessageFollowsTheWindowsOwnScrollBarStyles) {
  const struct {
    std::uint32_t style;
    std::uint32_t message;
  } cases[] = {{kWsVScroll | kWsHScroll, platform::kWmVScroll},
               {kWsHScroll, platform::kWmHScroll},
               {0, platform::kWmVScroll}};
  for (const auto& c : cases) {
    desk.ResetObservations();
    desk.windows.State(grid).style = c.style;
    EXPECT_EQ(Translation::handled, TranslateToScroll(Roll(120), grid));
    const auto posts = desk.log.Posts();
    ASSERT_EQ(3u, posts.size());
    EXPECT_EQ(c.message, posts[0].message) << c.style;
    EXPECT_EQ(kSbLineUp, posts[0].wParam);  // left, for WM_HSCROLL
    EXPECT_EQ(0, posts[0].lParam);
  }
}

TEST_F(ScrollTranslationTest, TiltScrollsOnlyAHorizontalBarAndWithoutOneScrollsNothing) {
  const Window vertical = Bar(grid, {90, 0, 100, 90}, platform::kSbsVert);
  const Window horizontal = Bar(grid, {0, 90, 90, 100}, 0);
  const struct {
    const char* what;
    std::uint32_t style;
    bool horizontalBarVisible;
    std::uint32_t message;  // 0: nothing posted
    LParam source;
  } cases[] = {
      {"own horizontal bar", kWsHScroll, true, platform::kWmHScroll, 0},
      {"own bars of both kinds", kWsVScroll | kWsHScroll, true, platform::kWmHScroll, 0},
      {"own vertical bar, horizontal child bar", kWsVScroll, true, platform::kWmHScroll,
       reinterpret_cast<LParam>(horizontal)},
      {"horizontal child bar", 0, true, platform::kWmHScroll, reinterpret_cast<LParam>(horizontal)},
      {"own vertical bar only", kWsVScroll, false, 0, 0},
      {"vertical child bar only", 0, false, 0, 0},
  };
  for (const auto& c : cases) {
    ForgetEarlierTurns();
    desk.ResetObservations();
    desk.windows.State(grid).style = c.style;
    desk.windows.State(horizontal).visible = c.horizontalBarVisible;
    EXPECT_EQ(c.message == 0 ? Translation::notWanted : Translation::handled, TranslateToScroll(Tilt(120), grid))
        << c.what;
    const auto posts = desk.log.Posts();
    ASSERT_EQ(c.message == 0 ? 0u : 3u, posts.size()) << c.what;
    for (const sim::LoggedMessage& post : posts) {
      EXPECT_EQ(grid, post.window);
      EXPECT_EQ(c.message, post.message) << c.what;
      EXPECT_EQ(kSbLineRight, post.wParam);
      EXPECT_EQ(c.source, post.lParam) << c.what;
    }
  }
  EXPECT_NE(kNoWindow, vertical);
}

TEST_F(ScrollTranslationTest, FineTurnsAddUpPerWindowAxisAndDirection) {
  desk.windows.State(grid).style = kWsVScroll | kWsHScroll;
  const Window other = Child(frame, u"Grid", kWsVScroll);
  struct Turn {
    Window target;
    bool horizontal;
    std::int16_t delta;
    std::size_t count;  // commands posted for this turn
  };
  const struct {
    const char* what;
    std::vector<Turn> turns;
  } cases[] = {
      // Three lines a notch: each quarter notch is three quarters of a line.
      {"four quarter notches scroll as one", {{grid, false, 30, 0}, {grid, false, 30, 1}, {grid, false, 30, 1},
                                              {grid, false, 30, 1}}},
      {"one and a half notches: the half line is carried", {{grid, false, 180, 4}, {grid, false, 60, 2}}},
      {"whole notches leave nothing behind", {{grid, false, -120, 3}, {grid, false, -20, 0}, {grid, false, -20, 1}}},
      {"the other direction starts over", {{grid, false, 30, 0}, {grid, false, -30, 0}, {grid, false, -90, 3}}},
      {"another window starts over",
       {{grid, false, 30, 0}, {other, false, 30, 0}, {grid, false, 30, 0}, {grid, false, 30, 1}}},
      {"the other axis starts over",
       {{grid, false, 30, 0}, {grid, true, 30, 0}, {grid, false, 30, 0}, {grid, false, 30, 1}}},
      {"sideways too", {{grid, true, -30, 0}, {grid, true, -30, 1}, {grid, true, -30, 1}, {grid, true, -30, 1}}},
      {"the cap drops whole lines, not the carried part",
       {{grid, false, 1020, 20}, {grid, false, 20, 1}}},  // 25.5 lines: 20 and half a line left
  };
  for (const auto& c : cases) {
    ForgetEarlierTurns();
    for (std::size_t i = 0; i < c.turns.size(); ++i) {
      const Turn& turn = c.turns[i];
      desk.ResetObservations();
      const platform::MouseRecord record = turn.horizontal ? Tilt(turn.delta) : Roll(turn.delta);
      EXPECT_EQ(Translation::handled, TranslateToScroll(record, turn.target));
      EXPECT_EQ(turn.count, desk.log.Posts().size()) << c.what << ", turn " << i;
    }
  }
}

TEST_F(ScrollTranslationTest, FinePageTurnsAddUpToOnePage) {
  desk.wheel.lines = platform::kWheelPageScroll;
  const std::size_t expected[] = {0, 0, 0, 1, 0};
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    desk.ResetObservations();
    EXPECT_EQ(Translation::handled, TranslateToScroll(Roll(-30), grid));
    const auto posts = desk.log.Posts();
    ASSERT_EQ(expected[i], posts.size()) << "turn " << i;
    for (const sim::LoggedMessage& post : posts) EXPECT_EQ(kSbPageDown, post.wParam);
  }
}

TEST_F(ScrollTranslationTest, ClassWithoutTheRuleIsNotTranslated) {
  const Window plain = Child(frame, u"Plain", kWsVScroll);
  EXPECT_EQ(Translation::notWanted, TranslateToScroll(Roll(120), plain));
  EXPECT_TRUE(desk.log.entries.empty());
}

TEST_F(ScrollTranslationTest, ChildScrollBarIsTheSourceWhenTheWindowHasNoScrollStyles) {
  desk.windows.State(grid).style = 0;
  const Window horizontal = Bar(grid, {0, 90, 90, 100}, 0);
  const Window vertical = Bar(grid, {90, 0, 100, 90}, platform::kSbsVert);
  EXPECT_EQ(Translation::handled, TranslateToScroll(Roll(-120), grid));
  const auto posts = desk.log.Posts();
  ASSERT_EQ(3u, posts.size());
  EXPECT_EQ(platform::kWmVScroll, posts[0].message);
  EXPECT_EQ(kSbLineDown, posts[0].wParam);
  EXPECT_EQ(reinterpret_cast<LParam>(vertical), posts[0].lParam);

  desk.ResetObservations();
  desk.windows.State(vertical).visible = false;
  EXPECT_EQ(Translation::handled, TranslateToScroll(Roll(-120), grid));
  ASSERT_EQ(3u, desk.log.Posts().size());
  EXPECT_EQ(platform::kWmHScroll, desk.log.Posts()[0].message);
  EXPECT_EQ(reinterpret_cast<LParam>(horizontal), desk.log.Posts()[0].lParam);
}

TEST_F(ScrollTranslationTest, AmongStackedBarsTheOneLevelWithOrBeyondTheCursorIsChosen) {
  const Window upper = Bar(grid, {90, 0, 100, 50}, platform::kSbsVert);
  const Window lower = Bar(grid, {90, 50, 100, 100}, platform::kSbsVert);
  const Window left = Bar(grid, {0, 100, 45, 110}, 0);
  const Window right = Bar(grid, {45, 100, 90, 110}, 0);
  const struct {
    Point cursor;
    Window vertical;
    Window horizontal;
  } cases[] = {
      {{10, 75}, lower, left},    // level with the lower bar; left of the right bar
      {{60, 10}, upper, right},   // level with the upper one and the right one
      {{10, -5}, upper, left},    // above both: the first stays
      {{95, 120}, lower, left},   // below all; the vertical bars reach further right than the right one
      {{85, 120}, lower, right},  // level with the right bar
      {{44, 49}, upper, left},    // last pixel of the upper and the left bar
  };
  for (const auto& c : cases) {
    ChildScrollBars bars;
    EXPECT_TRUE(FindChildScrollBars(grid, c.cursor.x, c.cursor.y, bars));
    EXPECT_EQ(c.vertical, bars.vertical) << c.cursor.x << "," << c.cursor.y;
    EXPECT_EQ(c.horizontal, bars.horizontal) << c.cursor.x << "," << c.cursor.y;
  }
}

TEST_F(ScrollTranslationTest, LaterBarBeyondAllOthersOnTheCursorsSideReplacesTheFirst) {
  const Window lower = Bar(grid, {90, 50, 100, 100}, platform::kSbsVert);
  const Window upper = Bar(grid, {90, 0, 100, 50}, platform::kSbsVert);
  ChildScrollBars bars;
  ASSERT_TRUE(FindChildScrollBars(grid, 95, -10, bars));
  EXPECT_EQ(upper, bars.vertical);
  ASSERT_TRUE(FindChildScrollBars(grid, 95, 75, bars));
  EXPECT_EQ(lower, bars.vertical);
}

TEST_F(ScrollTranslationTest, DisabledHiddenSizeBoxesAndOtherClassesAreNeverChosen) {
  const Rect level{90, 0, 100, 100};
  const struct {
    const char* what;
    std::uint32_t style;
    bool enabled;
    bool visible;
    std::u16string className;
  } cases[] = {
      {"disabled", platform::kSbsVert, false, true, u"SCROLLBAR"},
      {"hidden", platform::kSbsVert, true, false, u"scrollbar"},
      {"size box", platform::kSbsVert | platform::kSbsSizeBox, true, true, u"ScrollBar"},
      {"size grip", platform::kSbsSizeGrip, true, true, u"ScrollBar"},
      {"other class", platform::kSbsVert, true, true, u"ScrollBarX"},
  };
  for (const auto& c : cases) {
    const Window pane = Child(frame, u"Grid");
    Bar(pane, level, c.style, c.enabled, c.visible, c.className);
    ChildScrollBars bars;
    EXPECT_FALSE(FindChildScrollBars(pane, 95, 50, bars)) << c.what;
    EXPECT_EQ(kNoWindow, bars.vertical);
    EXPECT_EQ(kNoWindow, bars.horizontal);
  }
}

TEST_F(ScrollTranslationTest, SearchStopsOnceBothOrientationsAreSettled) {
  Bar(grid, {90, 0, 100, 100}, platform::kSbsVert);
  Bar(grid, {0, 100, 90, 110}, 0);
  const Window levelV = Bar(grid, {90, 0, 100, 100}, platform::kSbsVert);
  const Window levelH = Bar(grid, {0, 100, 90, 110}, 0);
  Bar(grid, {90, 0, 100, 100}, platform::kSbsVert);
  desk.ResetObservations();
  ChildScrollBars bars;
  ASSERT_TRUE(FindChildScrollBars(grid, 50, 50, bars));
  EXPECT_EQ(levelV, bars.vertical);
  EXPECT_EQ(levelH, bars.horizontal);
  EXPECT_EQ(4u, desk.calls.Of(sim::Op::isEnabled));  // the fifth bar is never looked at
}

TEST_F(ScrollTranslationTest, RollOverATranslatedWindowIsDiscardedAndBecomesScrollCommands) {
  desk.windows.underCursor = grid;
  EXPECT_EQ(1, desk.wheel.Roll(frame, 30));  // less than a line: nothing posted, still discarded
  EXPECT_TRUE(desk.log.Posts().empty());
  EXPECT_EQ(1, desk.wheel.Roll(frame, 90));  // adds up to one notch
  const auto posts = desk.log.Posts();
  ASSERT_EQ(3u, posts.size());
  for (const auto& post : posts) EXPECT_EQ(platform::kWmVScroll, post.message);
}

// With a horizontal bar the tilt becomes its commands; without one it is posted to the grid as the
// tilt it is, or goes on to the grid when the grid is the window the system delivers it to.
TEST_F(ScrollTranslationTest, TiltOverATranslatedWindowBecomesCommandsOnlyWithAHorizontalBar) {
  desk.windows.underCursor = grid;
  EXPECT_EQ(1, desk.wheel.Tilt(frame, 120));  // the grid has only a vertical bar
  ASSERT_EQ(1u, desk.log.Posts().size());
  EXPECT_EQ(grid, desk.log.Posts().front().window);
  EXPECT_EQ(platform::kWmMouseHWheel, desk.log.Posts().front().message);
  desk.ResetObservations();
  EXPECT_EQ(0, desk.wheel.Tilt(grid, 120));
  EXPECT_TRUE(desk.log.Posts().empty());
  desk.ResetObservations();
  desk.windows.State(grid).style = kWsVScroll | kWsHScroll;
  EXPECT_EQ(1, desk.wheel.Tilt(frame, -120));
  const auto posts = desk.log.Posts();
  ASSERT_EQ(3u, posts.size());
  for (const auto& post : posts) {
    EXPECT_EQ(platform::kWmHScroll, post.message);
    EXPECT_EQ(kSbLineLeft, post.wParam);
  }
}

TEST_F(ScrollTranslationTest, FocusMovesAfterTheCommandsWhenTheRuleSaysFocus) {
  desk.registry.AddRule(u"Grid", SWC_IFSCROLLBAR | SWC_TRANSLATE | SWC_FOCUS);
  RestartProcess();
  desk.input.Click(frame);
  desk.windows.underCursor = grid;
  EXPECT_EQ(1, desk.wheel.Roll(frame, 120));
  ASSERT_EQ(4u, desk.log.entries.size());
  EXPECT_EQ(3u, desk.log.Posts().size());
  EXPECT_EQ(sim::LoggedMessage::Kind::focus, desk.log.entries[3].kind);
  EXPECT_EQ(grid, desk.input.Focus());
}

// The grid has only a vertical bar: nothing to translate, so the tilt is redirected to it like any
// tilt, and the focus follows as its rule says.
TEST_F(ScrollTranslationTest, TiltThatFindsNothingToTranslateIsRedirectedAsATilt) {
  desk.registry.AddRule(u"Grid", SWC_IFSCROLLBAR | SWC_TRANSLATE | SWC_FOCUS);
  RestartProcess();
  desk.input.Click(frame);
  desk.windows.underCursor = grid;
  EXPECT_EQ(1, desk.wheel.Tilt(frame, 120));
  ASSERT_EQ(1u, desk.log.Posts().size());
  EXPECT_EQ(platform::kWmMouseHWheel, desk.log.Posts().front().message);
  EXPECT_EQ(grid, desk.input.Focus());
}

}  // namespace
}  // namespace vorlix::hook::test
