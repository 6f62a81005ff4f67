#include <iterator>
#include <optional>

#include "hook_test_fixture.h"
#include "scroll_translation.h"
#include "settings_schema.h"

namespace vorlix::hook::test {
namespace {

using namespace schema;
using platform::Rect;
using platform::kWsHScroll;
using platform::kWsVScroll;

constexpr WParam kLineUp = 0;
constexpr WParam kLineDown = 1;
constexpr WParam kPageUp = 2;
constexpr WParam kPageDown = 3;

// A window of a class with the "Translate" rule inside a frame; TransferFocus is off.
class ScrollTranslationTest : public HookTest {
 protected:
  ScrollTranslationTest() {
    desk.AddRule(u"Grid", SWC_IFSCROLLBAR | SWC_TRANSLATE);
    desk.SetSwitch(kTransferFocus.valueName, 0);
    frame = TopLevel(u"Frame");
    grid = Child(frame, u"Grid", kWsVScroll);
    LoadSettingsOnce();
  }

  platform::MouseRecord Roll(std::int16_t delta, Point pt = {50, 50}) { return {pt, frame, delta}; }

  Window Bar(Window parent, Rect rect, std::uint32_t style, bool enabled = true, bool visible = true,
             std::u16string className = u"ScrollBar") {
    return desk.Create({.className = std::move(className), .parent = parent, .style = style, .rect = rect,
                        .enabled = enabled, .visible = visible});
  }

  Window frame;
  Window grid;
};

TEST_F(ScrollTranslationTest, CountAndCommandFollowDeltaAndLinesPerNotch) {
  constexpr std::uint32_t kPage = platform::kWheelPageScroll;
  const struct {
    std::optional<std::uint32_t> lines;
    std::int16_t delta;
    std::size_t count;
    WParam command;
  } cases[] = {
      {3, 120, 3, kLineUp},
      {3, -240, 6, kLineDown},
      {3, 960, 20, kLineUp},  // 24, capped
      {3, 60, 0, kLineUp},    // half a notch
      {3, -119, 0, kLineDown},
      {3, 0, 0, kLineDown},
      {0, 120, 0, kLineUp},
      {std::nullopt, 240, 6, kLineUp},  // setting unreadable: 3 lines
      {kPage, 120, 1, kPageUp},
      {kPage, 1, 1, kPageUp},
      {kPage, 0, 1, kPageDown},
      {kPage, -360, 1, kPageDown},
      {0xFFFFFFFE, 120, 20, kLineUp},  // huge settings are capped, not wrapped
      {0x80000000, -32768, 20, kLineDown},
      {7, 32767, 20, kLineUp},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    desk.ResetObservations();
    desk.wheelLines = cases[i].lines;
    EXPECT_TRUE(TranslateToScroll(Roll(cases[i].delta), grid)) << "case " << i;
    const auto posts = desk.Posts();
    ASSERT_EQ(cases[i].count, posts.size()) << "case " << i;
    for (const sim::LoggedMessage& post : posts) {
      EXPECT_EQ(grid, post.window);
      EXPECT_EQ(platform::kWmVScroll, post.message);
      EXPECT_EQ(cases[i].command, post.wParam) << "case " << i;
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
    desk.State(grid).style = c.style;
    EXPECT_TRUE(TranslateToScroll(Roll(120), grid));
    const auto posts = desk.Posts();
    ASSERT_EQ(3u, posts.size());
    EXPECT_EQ(c.message, posts[0].message) << c.style;
    EXPECT_EQ(kLineUp, posts[0].wParam);  // left, for WM_HSCROLL
    EXPECT_EQ(0, posts[0].lParam);
  }
}

TEST_F(ScrollTranslationTest, ClassWithoutTheRuleIsNotTranslated) {
  const Window plain = Child(frame, u"Plain", kWsVScroll);
  EXPECT_FALSE(TranslateToScroll(Roll(120), plain));
  EXPECT_TRUE(desk.log.empty());
}

TEST_F(ScrollTranslationTest, ChildScrollBarIsTheSourceWhenTheWindowHasNoScrollStyles) {
  desk.State(grid).style = 0;
  const Window horizontal = Bar(grid, {0, 90, 90, 100}, 0);
  const Window vertical = Bar(grid, {90, 0, 100, 90}, platform::kSbsVert);
  EXPECT_TRUE(TranslateToScroll(Roll(-120), grid));
  const auto posts = desk.Posts();
  ASSERT_EQ(3u, posts.size());
  EXPECT_EQ(platform::kWmVScroll, posts[0].message);
  EXPECT_EQ(kLineDown, posts[0].wParam);
  EXPECT_EQ(reinterpret_cast<LParam>(vertical), posts[0].lParam);

  desk.ResetObservations();
  desk.State(vertical).visible = false;
  EXPECT_TRUE(TranslateToScroll(Roll(-120), grid));
  ASSERT_EQ(3u, desk.Posts().size());
  EXPECT_EQ(platform::kWmHScroll, desk.Posts()[0].message);
  EXPECT_EQ(reinterpret_cast<LParam>(horizontal), desk.Posts()[0].lParam);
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
  EXPECT_EQ(4u, desk.Calls(sim::Op::isEnabled));  // the fifth bar is never looked at
}

TEST_F(ScrollTranslationTest, RollOverATranslatedWindowIsDiscardedAndBecomesScrollCommands) {
  desk.underCursor = grid;
  EXPECT_EQ(1, desk.Wheel(frame, 60));  // half a notch: nothing posted, still discarded
  EXPECT_TRUE(desk.Posts().empty());
  EXPECT_EQ(1, desk.Wheel(frame, 120));
  const auto posts = desk.Posts();
  ASSERT_EQ(3u, posts.size());
  for (const auto& post : posts) EXPECT_EQ(platform::kWmVScroll, post.message);
}

TEST_F(ScrollTranslationTest, FocusMovesBeforeTheCommandsWhenTheRuleSaysFocus) {
  desk.AddRule(u"Grid", SWC_IFSCROLLBAR | SWC_TRANSLATE | SWC_FOCUS);
  RestartProcess();
  LoadSettingsOnce();
  EXPECT_TRUE(TranslateToScroll(Roll(120), grid));
  ASSERT_EQ(4u, desk.log.size());
  EXPECT_EQ(sim::LoggedMessage::Kind::focus, desk.log[0].kind);
  EXPECT_EQ(grid, desk.focus);
}

}  // namespace
}  // namespace vorlix::hook::test
