#include "focus_transfer.h"
#include "hook_test_fixture.h"
#include "settings_schema.h"

namespace vorlix::hook::test {
namespace {

using namespace schema;
using platform::kWsVScroll;
using sim::Op;

// Another component of the program subclasses the control that is getting the focus, while it
// gets it (as a dialog's own code may on WM_SETFOCUS): its procedure forwards to the one it found.
platform::Procedure foundByForeignSubclass = nullptr;

LResult ForeignSubclassProc(Window w, std::uint32_t message, WParam wParam, LParam lParam) {
  return platform::CallProcedure(foundByForeignSubclass, w, message, wParam, lParam);
}

LResult SubclassingDialogProc(Window w, std::uint32_t message, WParam wParam, LParam lParam) {
  // The dialog's own handling runs first, so the focus has moved and the mask is still installed
  // when the newcomer takes over the control.
  const LResult result = sim::DialogProc(w, message, wParam, lParam);
  if (message == platform::kWmNextDlgCtl) {
    foundByForeignSubclass = platform::ReplaceWindowProcedure(
        reinterpret_cast<Window>(wParam), reinterpret_cast<platform::Procedure>(&ForeignSubclassProc));
  }
  return result;
}

// A dialog with a multi-line edit whose text has a selection, and a button that has the focus.
class FocusTransferTest : public HookTest {
 protected:
  FocusTransferTest() {
    UseSettingsKey();
    dialog = TopLevel(u"#32770");
    edit = desk.windows.Create({.className = u"Edit", .parent = dialog, .style = kWsVScroll | platform::kEsMultiline,
                                .procedure = &sim::EditProc});
    desk.windows.State(edit).selectionStart = 2;
    desk.windows.State(edit).selectionEnd = 5;
    button = Child(dialog, u"Button");
    desk.input.Click(button);
    LoadSettingsOnce();
  }

  Window dialog;
  Window edit;
  Window button;
};

TEST_F(FocusTransferTest, WantsFocusFollowsTheSwitchAndTheClassRules) {
  const struct {
    bool transferFocus;
    std::uint32_t flags;
    bool wants;
  } cases[] = {
      {true, 0, true},
      {true, SWC_NOFOCUS, false},
      {true, SWC_FOCUS, true},
      {true, SWC_FOCUS | SWC_NOFOCUS, true},
      {false, 0, false},
      {false, SWC_NOFOCUS, false},
      {false, SWC_FOCUS, true},
      {false, SWC_FOCUS | SWC_NOFOCUS, true},
  };
  for (const auto& c : cases) {
    desk.registry.SetSwitch(kTransferFocus.valueName, c.transferFocus);
    desk.registry.AddRule(u"Edit", c.flags | SWC_IFSCROLLBAR);
    RestartProcess();
    LoadSettingsOnce();
    EXPECT_EQ(c.wants, WantsFocus(edit)) << c.transferFocus << " " << c.flags;
  }
}

TEST_F(FocusTransferTest, InsideADialogTheFocusMovesByNextDlgCtlAndKeepsTheSelection) {
  const platform::Procedure ownProcedure = desk.windows.State(edit).procedure;
  MoveFocusTo(edit);
  EXPECT_EQ(edit, desk.input.Focus());
  EXPECT_EQ(2, desk.windows.State(edit).selectionStart);
  EXPECT_EQ(5, desk.windows.State(edit).selectionEnd);
  EXPECT_EQ(ownProcedure, desk.windows.State(edit).procedure);
  const auto sends = desk.log.Sends();
  ASSERT_EQ(2u, sends.size());
  EXPECT_EQ(platform::kWmGetDlgCode, sends[0].message);
  EXPECT_EQ(dialog, sends[1].window);
  EXPECT_EQ(platform::kWmNextDlgCtl, sends[1].message);
  EXPECT_EQ(reinterpret_cast<WParam>(edit), sends[1].wParam);
  EXPECT_EQ(1, sends[1].lParam);
  EXPECT_TRUE(desk.locks.AllLeft());
}

TEST_F(FocusTransferTest, ControlWithoutSetSelIsNotSubclassed) {
  const Window list = Child(dialog, u"List", kWsVScroll);
  MoveFocusTo(list);
  EXPECT_EQ(0u, desk.calls.Of(Op::replaceWindowProcedure));
  EXPECT_EQ(std::vector<Window>{list}, desk.log.FocusChanges());
}

TEST_F(FocusTransferTest, WithoutTheMaskTheFocusStillMovesAndTheDialogSelectsAll) {
  for (bool tableFull : {true, false}) {
    desk.input.Click(button);
    desk.windows.State(edit).selectionStart = 2;
    desk.windows.State(edit).selectionEnd = 5;
    desk.windows.refuseProcedureChange = !tableFull;
    std::vector<Window> others;
    if (tableFull) {
      for (int i = 0; i < kSubclassSlots; ++i) {
        others.push_back(Child(dialog, u"Edit"));
        ASSERT_TRUE(InstallSelMask(others.back()));
      }
    }
    MoveFocusTo(edit);
    EXPECT_EQ(edit, desk.input.Focus()) << tableFull;
    EXPECT_EQ(0, desk.windows.State(edit).selectionStart) << tableFull;
    EXPECT_EQ(-1, desk.windows.State(edit).selectionEnd) << tableFull;
    for (Window w : others) RemoveSelMask(w);
  }
}

TEST_F(FocusTransferTest, TargetThatHasTheFocusAlreadyGetsNoMessage) {
  desk.input.Click(edit);
  MoveFocusTo(edit);
  EXPECT_TRUE(desk.log.entries.empty());
}

TEST_F(FocusTransferTest, TargetOfAnotherThreadKeepsTheFocusWhereItIsButGetsTheRoll) {
  const Window top = desk.windows.Create({.className = u"Frame", .threadId = 77});
  const Window list = desk.windows.Create({.className = u"List", .parent = top, .style = kWsVScroll, .threadId = 77});
  desk.windows.underCursor = list;
  desk.input.Calling().focus = kNoWindow;
  desk.registry.SetSwitch(kRequireForegroundWindow.valueName, 0);
  RestartProcess();
  EXPECT_EQ(1, desk.wheel.Roll(edit, 120));
  EXPECT_TRUE(desk.log.FocusChanges().empty());
  EXPECT_EQ(1u, desk.log.Posts().size());
}

TEST_F(FocusTransferTest, TargetInsideAnAutoSuggestDropdownDoesNotTakeTheFocus) {
  const Window dropdown = TopLevel(u"Auto-Suggest Dropdown");
  const Window list = Child(Child(dropdown, u"Host"), u"List", kWsVScroll);
  MoveFocusTo(list);
  EXPECT_TRUE(desk.log.entries.empty());
  EXPECT_EQ(button, desk.input.Focus());
}

TEST_F(FocusTransferTest, TargetOutsideAnyDialogGetsSetFocus) {
  const Window frame = TopLevel(u"Frame");
  const Window pane = Child(Child(frame, u"Host"), u"Pane", kWsVScroll);
  desk.input.Click(frame);
  MoveFocusTo(pane);
  EXPECT_EQ(1u, desk.calls.Of(Op::setFocusTo));
  EXPECT_EQ(std::vector<Window>{pane}, desk.log.FocusChanges());
  EXPECT_TRUE(desk.log.Sends().empty());
}

TEST_F(FocusTransferTest, RollOverTheDialogsEditMovesTheFocusWithoutSelectingAll) {
  desk.windows.underCursor = edit;
  EXPECT_EQ(1, desk.wheel.Roll(button, -120));
  EXPECT_EQ(edit, desk.input.Focus());
  EXPECT_EQ(5, desk.windows.State(edit).selectionEnd);
  const auto posts = desk.log.Posts();
  ASSERT_EQ(1u, posts.size());
  EXPECT_EQ(edit, posts[0].window);
}

TEST_F(FocusTransferTest, SelMaskAllowsOneSlotPerWindowAndRestoresTheSavedProcedure) {
  const platform::Procedure ownProcedure = desk.windows.State(edit).procedure;
  ASSERT_TRUE(InstallSelMask(edit));
  EXPECT_FALSE(InstallSelMask(edit));
  EXPECT_NE(ownProcedure, desk.windows.State(edit).procedure);
  EXPECT_EQ(sim::kEditDlgCode & ~LResult{platform::kDlgcHasSetSel},
            SelMaskProc(edit, platform::kWmGetDlgCode, 0, 0));
  SelMaskProc(edit, sim::kEmSetSel, 7, 9);  // other messages reach the control unchanged
  EXPECT_EQ(7, desk.windows.State(edit).selectionStart);
  RemoveSelMask(edit);
  EXPECT_EQ(ownProcedure, desk.windows.State(edit).procedure);
  RemoveSelMask(edit);  // not in the table: left alone
  EXPECT_EQ(ownProcedure, desk.windows.State(edit).procedure);
  EXPECT_EQ(0, SelMaskProc(edit, platform::kWmGetDlgCode, 0, 0));  // unknown window answers 0
  EXPECT_TRUE(desk.locks.AllLeft());
}

TEST_F(FocusTransferTest, ControlSubclassedWhileTheFocusMovedKeepsTheNewChainAndPinsTheLibrary) {
  desk.windows.State(dialog).procedure = reinterpret_cast<platform::Procedure>(&SubclassingDialogProc);
  MoveFocusTo(edit);
  EXPECT_EQ(edit, desk.input.Focus());
  EXPECT_EQ(5, desk.windows.State(edit).selectionEnd);
  // Putting the saved procedure back would cut the newcomer out of the chain.
  EXPECT_EQ(reinterpret_cast<platform::Procedure>(&ForeignSubclassProc), desk.windows.State(edit).procedure);
  // Through the chain the control answers as itself again: the mask only forwards now.
  EXPECT_EQ(sim::kEditDlgCode, desk.windows.Deliver(edit, platform::kWmGetDlgCode, 0, 0));
  desk.windows.Deliver(edit, sim::kEmSetSel, 7, 9);
  EXPECT_EQ(7, desk.windows.State(edit).selectionStart);
  // The window can still call into the library: it must never be unloaded from this process.
  EXPECT_EQ(1u, desk.calls.Of(Op::pinLibrary));
  // Once the window is gone its slot is free for others.
  desk.windows.Deliver(edit, platform::kWmNcDestroy, 0, 0);
  EXPECT_EQ(0, SelMaskProc(edit, platform::kWmGetDlgCode, 0, 0));
  EXPECT_TRUE(desk.locks.AllLeft());
}

// Window handles are recycled ("IsWindow function"): the edit a subclass was left on is destroyed,
// its slot freed by the WM_NCDESTROY that comes through the chain, and the edit made after it with
// the same handle is a stranger to the library: its focus move masks its selection again, and its
// procedure is its own.
TEST_F(FocusTransferTest, TheWindowThatGetsADestroyedControlsHandleIsNotTakenForIt) {
  desk.windows.State(dialog).procedure = reinterpret_cast<platform::Procedure>(&SubclassingDialogProc);
  MoveFocusTo(edit);
  ASSERT_EQ(reinterpret_cast<platform::Procedure>(&ForeignSubclassProc), desk.windows.State(edit).procedure);
  desk.windows.Destroy(edit);
  desk.windows.State(dialog).procedure = reinterpret_cast<platform::Procedure>(&sim::DialogProc);
  desk.windows.reuseHandles = true;
  const Window next = desk.windows.Create({.className = u"Edit", .parent = dialog,
                                           .style = kWsVScroll | platform::kEsMultiline, .procedure = &sim::EditProc});
  ASSERT_EQ(edit, next);
  desk.windows.State(next).selectionStart = 2;
  desk.windows.State(next).selectionEnd = 5;
  desk.input.Click(button);

  MoveFocusTo(next);

  EXPECT_EQ(next, desk.input.Focus());
  EXPECT_EQ(2, desk.windows.State(next).selectionStart);
  EXPECT_EQ(5, desk.windows.State(next).selectionEnd);
  EXPECT_EQ(reinterpret_cast<platform::Procedure>(&sim::EditProc), desk.windows.State(next).procedure);
  EXPECT_TRUE(desk.locks.AllLeft());
}

TEST_F(FocusTransferTest, DialogOfAnotherThreadGetsNoMessageAndTheFocusStillMoves) {
  // A control of this thread inside a dialog whose thread may be hung or busy.
  const Window foreignDialog = desk.windows.Create({.className = u"#32770", .threadId = 77});
  const Window field = desk.windows.Create({.className = u"Edit", .parent = foreignDialog,
                                            .style = kWsVScroll | platform::kEsMultiline, .procedure = &sim::EditProc});
  desk.windows.State(field).selectionStart = 2;
  desk.windows.State(field).selectionEnd = 5;
  desk.input.Click(foreignDialog);
  MoveFocusTo(field);
  EXPECT_EQ(0u, desk.queues.crossThreadSends);
  EXPECT_EQ(std::vector<Window>{field}, desk.log.FocusChanges());
  EXPECT_EQ(2, desk.windows.State(field).selectionStart);
  EXPECT_EQ(5, desk.windows.State(field).selectionEnd);
  EXPECT_EQ(0u, desk.calls.Of(Op::replaceWindowProcedure));
}

TEST_F(FocusTransferTest, RefusedSwapLeavesTheSlotFree) {
  desk.windows.refuseProcedureChange = true;
  EXPECT_FALSE(InstallSelMask(edit));
  desk.windows.refuseProcedureChange = false;
  std::vector<Window> controls{edit};
  for (int i = 1; i < kSubclassSlots; ++i) controls.push_back(Child(dialog, u"Edit"));
  for (Window w : controls) EXPECT_TRUE(InstallSelMask(w));
  EXPECT_FALSE(InstallSelMask(Child(dialog, u"Edit")));
  for (Window w : controls) RemoveSelMask(w);
}

}  // namespace
}  // namespace vorlix::hook::test
