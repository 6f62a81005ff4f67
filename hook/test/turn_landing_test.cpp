// Where a turn the system delivers lands once the hook has decided: the window the routing hands it
// to, a window the hook posts it to, or none. A tilt follows the active window rather than the focus.
#include <cstdint>
#include <string>

#include "hook_test_fixture.h"
#include "settings_schema.h"

namespace vorlix::hook::test {
namespace {

using platform::kWsVScroll;
using sim::Op;
using sim::WheelRouting;

constexpr WheelRouting kRoutings[] = {WheelRouting::focus, WheelRouting::hybrid, WheelRouting::pointer};

// A frame in front with the focus in its edit box, a scrollable pane with text in it, and a label
// that lies in no scrollable window.
class TurnLandingTest : public HookTest {
 protected:
  TurnLandingTest() {
    UseSettingsKey();
    frame = TopLevel(u"Frame");
    pane = Child(frame, u"Pane", kWsVScroll);
    paneText = Child(pane, u"PaneText");
    label = Child(frame, u"Label");
    edit = Child(frame, u"Edit");
    desk.input.Click(edit);
  }

  // The window the turn reached: the message window when the hook let it go on, the one window it was
  // posted to, or none (discarded, or posted more than once).
  Window LandedOn(const sim::Delivery& delivery) {
    if (delivery.result == 0) return delivery.messageWindow;
    const auto posts = desk.log.Posts();
    return posts.size() == 1 ? posts.front().window : kNoWindow;
  }

  Window frame, pane, paneText, label, edit;
};

// "WM_MOUSEHWHEEL message": sent to the active window. A tilt over a window without a target goes on
// to the frame where the vertical wheel would go on to the edit box.
TEST_F(TurnLandingTest, TiltFollowsTheActiveWindowWhereTheRollFollowsTheFocus) {
  for (const WheelRouting routing : kRoutings) {
    SCOPED_TRACE(RoutingName(routing));
    desk.wheel.routing = routing;
    desk.windows.underCursor = label;
    desk.ResetObservations();
    const sim::Delivery tilt = desk.wheel.TurnSideways(120);
    EXPECT_EQ(routing == WheelRouting::pointer ? label : frame, LandedOn(tilt));
    desk.ResetObservations();
    const sim::Delivery roll = desk.wheel.Turn(120);
    EXPECT_EQ(routing == WheelRouting::pointer ? label : edit, LandedOn(roll));
    // Over the pane both are posted to it from wherever they were delivered.
    desk.windows.underCursor = paneText;
    desk.ResetObservations();
    EXPECT_EQ(pane, LandedOn(desk.wheel.TurnSideways(120)));
    EXPECT_EQ(platform::kWmMouseHWheel, desk.log.Posts().front().message);
    desk.input.Click(edit);
  }
}

// Whether the record of a tilt carries its delta is not documented: a tilt whose record names none is
// left to the system's own delivery, untouched and without a look at any window.
TEST_F(TurnLandingTest, TiltWhoseRecordCarriesNoDeltaGoesOnAsTheSystemDeliversIt) {
  for (const bool deltaInRecord : {true, false}) {
    for (const WheelRouting routing : kRoutings) {
      SCOPED_TRACE(std::string(RoutingName(routing)) + (deltaInRecord ? " delta in the record" : " no delta"));
      desk.wheel.routing = routing;
      desk.wheel.tiltDeltaInRecord = deltaInRecord;
      desk.windows.underCursor = paneText;
      desk.input.Click(edit);
      desk.ResetObservations();
      const sim::Delivery delivery = desk.wheel.TurnSideways(-120);
      if (deltaInRecord) {
        ASSERT_EQ(pane, LandedOn(delivery));
        EXPECT_EQ(WParam{0xFF880000}, desk.log.Posts().front().wParam);  // -120 in the high word
      } else {
        EXPECT_EQ(0, delivery.result);
        EXPECT_TRUE(desk.log.entries.empty());
        EXPECT_EQ(0u, desk.calls.Of(Op::windowAt));
      }
    }
  }
}

// A XAML island in the frame's pane, beside the edit box. Posts do not reach it: it scrolls only when
// the system itself delivers the turn into it, which under focus routing it does only when the focus
// is inside it. With the focus in the edit box the turn is the edit box's, and the hook treats it as
// a turn over a window it cannot scroll.
TEST_F(TurnLandingTest, IslandBesideTheFocusGetsOnlyWhatTheSystemDeliversIntoIt) {
  using schema::kRequireWheelableWindow;
  const Window island = Child(pane, u"Windows.UI.Input.InputSite.WindowClass");
  const Window islandList = Child(island, u"IslandList", kWsVScroll);
  const struct {
    const char* what;
    WheelRouting routing;
    Window focus;
    bool requireWheelable;
    Window landsOn;
  } cases[] = {
      {"pointer routing", WheelRouting::pointer, edit, false, islandList},
      {"pointer routing, wheelable required", WheelRouting::pointer, edit, true, islandList},
      {"focus routing, focus in the island", WheelRouting::focus, islandList, true, islandList},
      {"focus routing, focus beside the island", WheelRouting::focus, edit, false, edit},
      {"focus routing, focus beside the island, wheelable required", WheelRouting::focus, edit, true, kNoWindow},
      {"hybrid routing, focus beside the island, wheelable required", WheelRouting::hybrid, edit, true, kNoWindow},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    desk.registry.SetSwitch(kRequireWheelableWindow.valueName, c.requireWheelable);
    RestartProcess();
    desk.wheel.routing = c.routing;
    desk.windows.underCursor = islandList;
    desk.input.Click(c.focus);
    desk.ResetObservations();
    const sim::Delivery delivery = desk.wheel.Turn(120);
    EXPECT_EQ(c.landsOn, LandedOn(delivery));
    EXPECT_TRUE(desk.log.Posts().empty());
    EXPECT_EQ(c.focus, desk.input.Focus());
  }
}

}  // namespace
}  // namespace vorlix::hook::test
