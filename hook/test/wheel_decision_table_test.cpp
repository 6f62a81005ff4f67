// One turn of the wheel from the editor's side of the desktop, for every routing of Windows 10 and
// 11, every kind of window the cursor can be over and both switches: where the turn ends (the
// hook's result and the post) and where the keyboard focus goes.
#include <string>
#include <vector>

#include "hook_test_fixture.h"
#include "settings_schema.h"

namespace vorlix::hook::test {
namespace {

using namespace schema;
using platform::kWsVScroll;
using sim::Integrity;
using sim::WheelRouting;

constexpr Point kOverText{10, 20};
constexpr std::uint32_t kViewerProcess = 3000, kViewerThread = 3001;
constexpr std::uint32_t kFrameHostProcess = 4000, kFrameHostThread = 4001;  // ApplicationFrameHost
constexpr std::uint32_t kStoreAppProcess = 5000, kStoreAppThread = 5001;    // in an app container
constexpr std::uint32_t kElevatedProcess = 6000, kElevatedThread = 6001;

// Where the cursor is when the wheel turns; the user last clicked the editor's edit box, or, for
// the owner, the palette.
enum class Place {
  sameWindow,        // a plain child of a scrollable pane of the editor
  ownedPalette,      // a palette owned by the editor (made without WS_POPUP), shown without activation
  ownerFromPalette,  // the editor's pane, while the user works in its palette
  otherTopLevel,     // another top-level window of the editor's thread, owned by none
  otherProgram,      // a viewer of another process
  ownModernSite,     // a WinUI window of the editor's own process
  otherModernSite,   // a Store app's content window
  elevatedRefusing,  // a program run as administrator; posts to it fail with access denied
  elevatedDropping,  // the same; posts to it report success and are dropped
};

const char* PlaceName(Place place) {
  constexpr const char* kNames[] = {"same window", "owned palette",   "owner from its palette",
                                    "another top-level window of the thread", "another program",
                                    "modern site of the program", "modern site of another program",
                                    "elevated window, post refused", "elevated window, post dropped"};
  return kNames[static_cast<int>(place)];
}

// The routings and switch values a row stands for.
enum Routings : unsigned { kFocusRouting = 1, kHybridRouting = 2, kPointerRouting = 4 };
constexpr unsigned kFocusOrHybrid = kFocusRouting | kHybridRouting;
constexpr unsigned kHybridOrPointer = kHybridRouting | kPointerRouting;
constexpr unsigned kAnyRouting = kFocusOrHybrid | kPointerRouting;
enum Switch : unsigned { kOff = 1, kOn = 2, kEither = kOff | kOn };

unsigned Bit(WheelRouting routing) { return 1u << static_cast<unsigned>(routing); }
unsigned Bit(bool on) { return on ? kOn : kOff; }

struct TableWindows {
  Window editor, editorPane, editorText, editorEdit;
  Window palette, palettePane, paletteText;
  Window second, secondPane, secondText;
  Window viewer, viewerPane, viewerText, viewerEdit;
  Window winUiWindow, winUiSite;
  Window storeFrame, storeContent;
  Window elevated, elevatedPane, elevatedText;
};

class WheelDecisionTableTest : public HookTest {
 protected:
  WheelDecisionTableTest() {
    UseSettingsKey();
    w.editor = TopLevel(u"EditorFrame");
    w.editorPane = Child(w.editor, u"EditorPane", kWsVScroll);
    w.editorText = Child(w.editorPane, u"EditorText");
    w.editorEdit = Child(w.editor, u"Edit");
    w.palette = desk.windows.Create({.className = u"Palette", .owner = w.editor});
    w.palettePane = Child(w.palette, u"PalettePane", kWsVScroll);
    w.paletteText = Child(w.palettePane, u"PaletteText");
    w.second = TopLevel(u"SecondFrame");
    w.secondPane = Child(w.second, u"SecondPane", kWsVScroll);
    w.secondText = Child(w.secondPane, u"SecondText");
    w.viewer = Of(kViewerProcess, kViewerThread, {.className = u"ViewerFrame"});
    w.viewerPane =
        Of(kViewerProcess, kViewerThread, {.className = u"ViewerPane", .parent = w.viewer, .style = kWsVScroll});
    w.viewerText = Of(kViewerProcess, kViewerThread, {.className = u"ViewerText", .parent = w.viewerPane});
    w.viewerEdit = Of(kViewerProcess, kViewerThread, {.className = u"Edit", .parent = w.viewer});
    w.winUiWindow = TopLevel(u"WinUIDesktopWin32WindowClass");
    w.winUiSite = desk.windows.Create(
        {.className = u"Microsoft.UI.Content.DesktopChildSiteBridge", .parent = w.winUiWindow, .style = kWsVScroll});
    w.storeFrame = Of(kFrameHostProcess, kFrameHostThread, {.className = u"ApplicationFrameWindow"});
    w.storeContent = Of(kStoreAppProcess, kStoreAppThread,
                        {.className = u"Windows.UI.Core.CoreWindow", .parent = w.storeFrame, .style = kWsVScroll});
    w.elevated = Of(kElevatedProcess, kElevatedThread, {.className = u"ElevatedFrame"});
    w.elevatedPane = Of(kElevatedProcess, kElevatedThread,
                        {.className = u"ElevatedPane", .parent = w.elevated, .style = kWsVScroll});
    w.elevatedText = Of(kElevatedProcess, kElevatedThread, {.className = u"ElevatedText", .parent = w.elevatedPane});
    desk.processes.appContainers = {kStoreAppProcess};
    desk.processes.integrities = {{kElevatedProcess, Integrity::high}};
  }

  Window Of(std::uint32_t process, std::uint32_t thread, NewWindow window) {
    window.processId = process;
    window.threadId = thread;
    return desk.windows.Create(window);
  }

  Window UnderCursor(Place place) const {
    switch (place) {
      case Place::sameWindow:
      case Place::ownerFromPalette:
        return w.editorText;
      case Place::ownedPalette:
        return w.paletteText;
      case Place::otherTopLevel:
        return w.secondText;
      case Place::otherProgram:
        return w.viewerText;
      case Place::ownModernSite:
        return w.winUiSite;
      case Place::otherModernSite:
        return w.storeContent;
      case Place::elevatedRefusing:
      case Place::elevatedDropping:
        break;
    }
    return w.elevatedText;
  }

  TableWindows w{};
};

TEST_F(WheelDecisionTableTest, ResultPostAndFocusForEveryRoutingPlaceAndSwitch) {
  const Window none = kNoWindow;
  const struct Row {
    unsigned routings;
    Place place;
    unsigned requireForeground;
    unsigned transferFocus;
    LResult result;  // 0: the system delivers the turn to the message window
    Window posted;   // the one window the turn is posted to, or none
    Window focused;  // the one window the focus moves to, or none
  } rows[] = {
      // Inside the editor's owner group the turn is posted, and the focus follows it, also into the
      // palette and back to the editor (the palette's owner).
      {kAnyRouting, Place::sameWindow, kEither, kOn, 1, w.editorPane, w.editorPane},
      {kAnyRouting, Place::sameWindow, kEither, kOff, 1, w.editorPane, none},
      {kAnyRouting, Place::ownedPalette, kEither, kOn, 1, w.palettePane, w.palettePane},
      {kAnyRouting, Place::ownedPalette, kEither, kOff, 1, w.palettePane, none},
      {kAnyRouting, Place::ownerFromPalette, kEither, kOn, 1, w.editorPane, w.editorPane},
      {kAnyRouting, Place::ownerFromPalette, kEither, kOff, 1, w.editorPane, none},
      // Another top-level group: the foreground rule cancels the turn where the editor's focus takes
      // it; the system's own delivery under the cursor passes the rule. The focus never goes there.
      {kFocusOrHybrid, Place::otherTopLevel, kOn, kEither, 1, none, none},
      {kFocusOrHybrid, Place::otherTopLevel, kOff, kEither, 1, w.secondPane, none},
      {kPointerRouting, Place::otherTopLevel, kEither, kEither, 1, w.secondPane, none},
      {kFocusOrHybrid, Place::otherProgram, kOn, kEither, 1, none, none},
      {kFocusOrHybrid, Place::otherProgram, kOff, kEither, 1, w.viewerPane, none},
      {kPointerRouting, Place::otherProgram, kEither, kEither, 1, w.viewerPane, none},
      // Modern sites are left to the system where it delivers the turn to them; elsewhere the turn
      // has no target, and the foreground rule cancels it.
      {kFocusOrHybrid, Place::ownModernSite, kOn, kEither, 1, none, none},
      {kFocusOrHybrid, Place::ownModernSite, kOff, kEither, 0, none, none},
      {kPointerRouting, Place::ownModernSite, kEither, kEither, 0, none, none},
      {kFocusRouting, Place::otherModernSite, kOn, kEither, 1, none, none},
      {kFocusRouting, Place::otherModernSite, kOff, kEither, 0, none, none},
      {kHybridOrPointer, Place::otherModernSite, kEither, kEither, 0, none, none},
      // An elevated window takes no post from the editor: the turn is discarded rather than handed
      // to the editor's focus. Where the system delivers it under the cursor, no hook library is
      // there to take it from the elevated window.
      {kFocusOrHybrid, Place::elevatedRefusing, kEither, kEither, 1, none, none},
      {kPointerRouting, Place::elevatedRefusing, kEither, kEither, 0, none, none},
      {kFocusOrHybrid, Place::elevatedDropping, kEither, kEither, 1, none, none},
      {kPointerRouting, Place::elevatedDropping, kEither, kEither, 0, none, none},
  };
  const Place places[] = {Place::sameWindow,    Place::ownedPalette,    Place::ownerFromPalette,
                          Place::otherTopLevel, Place::otherProgram,    Place::ownModernSite,
                          Place::otherModernSite, Place::elevatedRefusing, Place::elevatedDropping};
  for (const WheelRouting routing : {WheelRouting::focus, WheelRouting::hybrid, WheelRouting::pointer}) {
    for (const Place place : places) {
      for (const bool requireForeground : {true, false}) {
        for (const bool transferFocus : {true, false}) {
          SCOPED_TRACE(std::string(RoutingName(routing)) + " routing, " + PlaceName(place) +
                       (requireForeground ? ", foreground rule on" : ", foreground rule off") +
                       (transferFocus ? ", focus transfer on" : ", focus transfer off"));
          std::vector<const Row*> matching;
          for (const Row& row : rows) {
            if ((row.routings & Bit(routing)) && row.place == place &&
                (row.requireForeground & Bit(requireForeground)) && (row.transferFocus & Bit(transferFocus))) {
              matching.push_back(&row);
            }
          }
          ASSERT_EQ(1u, matching.size()) << "each case has exactly one row";
          const Row& row = *matching.front();
          desk.registry.SetSwitch(kRequireForegroundWindow.valueName, requireForeground);
          desk.registry.SetSwitch(kTransferFocus.valueName, transferFocus);
          RestartProcess();
          desk.wheel.routing = routing;
          desk.queues.blockedPostsSucceed = place == Place::elevatedDropping;
          desk.input.Click(w.editorEdit);
          if (place == Place::ownerFromPalette) desk.input.Click(w.palettePane);
          desk.windows.underCursor = UnderCursor(place);
          desk.ResetObservations();

          const sim::Delivery delivery = desk.wheel.Turn(-120, kOverText);

          EXPECT_EQ(row.result, delivery.result);
          if (row.posted == none) {
            EXPECT_TRUE(desk.log.Posts().empty());
          } else {
            ASSERT_EQ(1u, desk.log.Posts().size());
            EXPECT_EQ(row.posted, desk.log.Posts().front().window);
          }
          EXPECT_EQ(row.focused == none ? std::vector<Window>{} : std::vector<Window>{row.focused},
                    desk.log.FocusChanges());
          // Whatever happened, the user still works in the editor's owner group.
          EXPECT_EQ(w.editor, desk.windows.OwnerGroupOf(desk.input.foreground));
        }
      }
    }
  }
}

}  // namespace
}  // namespace vorlix::hook::test
