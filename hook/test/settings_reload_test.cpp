#include <memory>
#include <string>

#include "hook_test_fixture.h"
#include "settings_schema.h"
#include "settings_set.h"

namespace vorlix::hook::test {
namespace {

using namespace schema;
using platform::kWsVScroll;
using sim::Op;

// A frame with a scrollable pane under the cursor and the focus in an edit box beside it: a roll
// this program handles is posted to the pane and discarded; one it leaves alone goes on (0).
class SettingsReloadTest : public HookTest {
 protected:
  SettingsReloadTest() {
    UseSettingsKey();
    const Window frame = TopLevel(u"Frame");
    pane = Child(frame, u"Pane", kWsVScroll);
    focusEdit = Child(frame, u"Edit");
    desk.input.Click(focusEdit);
    desk.windows.underCursor = pane;
  }

  std::uint64_t RegistryReads() const {
    std::uint64_t reads = 0;
    for (Op op : {Op::openCurrentUserKey, Op::openSubkey, Op::valueExists, Op::queryValue, Op::enumValue}) {
      reads += desk.calls.Of(op);
    }
    return reads;
  }

  // What the next roll does: true when this program took it over.
  bool RollIsHandled() {
    desk.log.entries.clear();
    const LResult result = desk.wheel.Roll(focusEdit, 120);
    return result != 0 && desk.log.Posts().size() == 1;
  }

  void NewGeneration() { ++desk.processes.settingsGeneration; }

  Window pane;
  Window focusEdit;
};

TEST_F(SettingsReloadTest, SettingsAreReadAgainOnANewGenerationAndNotOnTheSameOne) {
  desk.registry.AddRule(u"Pane", SWC_ALWAYS);
  EXPECT_TRUE(LoadSettingsOnce());
  desk.registry.AddRule(u"Later", SWC_ALWAYS);
  desk.registry.SetSwitch(kTransferFocus.valueName, 0);

  const std::uint64_t readsAfterLoad = RegistryReads();
  EXPECT_TRUE(LoadSettingsOnce());
  EXPECT_EQ(readsAfterLoad, RegistryReads()) << "a turn that finds no change read the registry";
  EXPECT_EQ(std::vector<std::u16string>{u"Pane"}, Entries(AlwaysClasses()));
  EXPECT_TRUE(CurrentSettings().transferFocus);

  NewGeneration();
  const std::uint64_t locksBefore = desk.locks.Enters();
  EXPECT_TRUE(LoadSettingsOnce());
  EXPECT_GT(RegistryReads(), readsAfterLoad);
  EXPECT_EQ((std::vector<std::u16string>{u"Pane", u"Later"}), Entries(AlwaysClasses()));
  EXPECT_FALSE(CurrentSettings().transferFocus);
  EXPECT_EQ(std::u16string(u"sample.exe"), CurrentSettings().moduleName);
  // The new set is built aside: the threads that match class names meanwhile wait for nothing.
  EXPECT_EQ(locksBefore, desk.locks.Enters());
  EXPECT_EQ(1u, desk.calls.Of(Op::mainModulePath));

  const std::uint64_t readsAfterReload = RegistryReads();
  EXPECT_TRUE(LoadSettingsOnce());
  EXPECT_EQ(readsAfterReload, RegistryReads());
}

TEST_F(SettingsReloadTest, ExclusionAppliedWhileRunningLeavesTheNextTurnAloneAndItsRemovalTakesItBack) {
  EXPECT_TRUE(RollIsHandled());

  desk.registry.ExcludeProgram(u"sample.exe");
  EXPECT_TRUE(RollIsHandled()) << "the exclusion reached the program before the settings changed";
  NewGeneration();
  EXPECT_FALSE(RollIsHandled());
  EXPECT_TRUE(desk.log.Posts().empty());
  EXPECT_FALSE(RollIsHandled());

  desk.registry.CreateKey(sim::Registry::SettingsPath(kExcludeApplicationsSubkey)).values.clear();
  NewGeneration();
  EXPECT_TRUE(RollIsHandled());
}

TEST_F(SettingsReloadTest, ExcludedProgramChecksTheGenerationWithoutReadingTheRegistry) {
  desk.registry.ExcludeProgram(u"sample.exe");
  EXPECT_FALSE(RollIsHandled());
  const std::uint64_t reads = RegistryReads();
  EXPECT_FALSE(RollIsHandled());
  EXPECT_EQ(reads, RegistryReads());
}

TEST_F(SettingsReloadTest, ReloadWaitsForATurnStillOnTheSetItWouldRebuild) {
  desk.registry.AddRule(u"First", SWC_ALWAYS);
  LoadSettingsOnce();
  // A turn of another thread that began on the first set and has not ended.
  auto turn = std::make_unique<SettingsPin>();
  desk.registry.AddRule(u"Second", SWC_ALWAYS);
  NewGeneration();
  LoadSettingsOnce();  // built in the spare set: the pinned one stays whole
  EXPECT_EQ((std::vector<std::u16string>{u"First", u"Second"}), Entries(AlwaysClasses()));
  EXPECT_EQ(std::vector<std::u16string>{u"First"}, Entries(SpareSet().always));

  desk.registry.AddRule(u"Third", SWC_ALWAYS);
  NewGeneration();
  const std::uint64_t reads = RegistryReads();
  LoadSettingsOnce();  // the spare set is the pinned one: put off, and nothing read
  EXPECT_EQ(reads, RegistryReads());
  EXPECT_EQ(std::vector<std::u16string>{u"First"}, Entries(SpareSet().always));
  EXPECT_EQ((std::vector<std::u16string>{u"First", u"Second"}), Entries(AlwaysClasses()));

  turn.reset();
  LoadSettingsOnce();
  EXPECT_EQ((std::vector<std::u16string>{u"First", u"Second", u"Third"}), Entries(AlwaysClasses()));
}

TEST_F(SettingsReloadTest, ReloadThatFindsNoMemoryLeavesEntriesOutAndTheProgramGoesOn) {
  desk.registry.AddRule(u"Pane", SWC_ALWAYS);
  LoadSettingsOnce();
  desk.registry.SetSwitch(kRequireWheelableWindow.valueName, 1);
  desk.processes.allocationFails = [](std::uint64_t) { return true; };
  NewGeneration();
  EXPECT_TRUE(LoadSettingsOnce());
  EXPECT_TRUE(CurrentSettings().requireWheelableWindow);
  EXPECT_EQ(0u, AlwaysClasses().count);
  EXPECT_TRUE(desk.locks.AllLeft());
}

}  // namespace
}  // namespace vorlix::hook::test
