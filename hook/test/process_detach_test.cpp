// The library's detach: an unload gives everything back; a process that ends is left alone.
#include "hook_test_fixture.h"
#include "settings_schema.h"

namespace vorlix::hook::test {
namespace {

using sim::Op;

class ProcessDetachTest : public HookTest {
 protected:
  // The settings are loaded, so the class lists hold memory of their own.
  void LoadRules() {
    UseSettingsKey();
    desk.registry.AddRule(u"Pane", schema::SWC_ALWAYS);
    ASSERT_TRUE(LoadSettingsOnce());
    ASSERT_GT(AlwaysClasses().count, 0u);
  }

  bool AnyLockInitialized() const {
    for (const sim::LockState& lock : desk.locks.states) {
      if (lock.initialized) return true;
    }
    return false;
  }
};

TEST_F(ProcessDetachTest, AtProcessExitNothingIsFreedOrDeleted) {
  LoadRules();
  const std::uint64_t freesBefore = desk.calls.Of(Op::freeBlock);
  DetachProcess(DetachKind::processExit);
  EXPECT_EQ(freesBefore, desk.calls.Of(Op::freeBlock));
  for (const sim::LockState& lock : desk.locks.states) EXPECT_TRUE(lock.initialized);
  EXPECT_GT(AlwaysClasses().count, 0u);
}

TEST_F(ProcessDetachTest, AnUnloadFreesTheListsAndDeletesTheLocks) {
  LoadRules();
  const std::uint64_t freesBefore = desk.calls.Of(Op::freeBlock);
  DetachProcess(DetachKind::unload);
  EXPECT_GT(desk.calls.Of(Op::freeBlock), freesBefore);
  EXPECT_FALSE(AnyLockInitialized());
  EXPECT_EQ(0u, AlwaysClasses().count);
  AttachProcess(desk.processes.processId);  // the fixture detaches once more at its end
}

}  // namespace
}  // namespace vorlix::hook::test
