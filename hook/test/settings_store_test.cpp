#include <string>

#include "hook_test_fixture.h"
#include "settings_schema.h"

namespace vorlix::hook::test {
namespace {

using namespace schema;
using sim::Op;

class SettingsStoreTest : public HookTest {};

// Which of the five rule lists hold a rule's name.
enum ListBit : unsigned { kAlways = 1, kNever = 2, kTranslate = 4, kFocus = 8, kNoFocus = 16 };

unsigned ListsHolding(const std::u16string& name) {
  const struct {
    const ClassList* list;
    ListBit bit;
  } lists[] = {{&AlwaysClasses(), kAlways},
               {&NeverClasses(), kNever},
               {&TranslateClasses(), kTranslate},
               {&FocusClasses(), kFocus},
               {&NoFocusClasses(), kNoFocus}};
  unsigned found = 0;
  for (const auto& l : lists) {
    for (std::uint32_t i = 0; i < l.list->count; ++i) {
      if (name == l.list->items[i]) found |= l.bit;
    }
  }
  return found;
}

TEST_F(SettingsStoreTest, EachRuleIsDistributedByItsFlagWord) {
  const struct {
    std::uint32_t flags;
    unsigned lists;
  } cases[] = {
      {SWC_IFSCROLLBAR | SWC_TRANSLATE, kTranslate},  // 0x20001
      {SWC_NEVER | SWC_TRANSLATE, kNever},            // 0x40001: translate needs Always or IfScrollBar
      {SWC_ALWAYS | SWC_NEVER, kAlways},              // 0x50000
      {SWC_FOCUS | SWC_NOFOCUS, kFocus},              // 0x0006
      {0, 0},
      {SWC_ALWAYS | SWC_TRANSLATE, kAlways | kTranslate},
      {SWC_ALWAYS | SWC_IFSCROLLBAR | SWC_TRANSLATE | SWC_FOCUS, kAlways | kTranslate | kFocus},
      {SWC_IFSCROLLBAR, 0},
      {SWC_TRANSLATE, 0},
      {SWC_NEVER | SWC_NOFOCUS, kNever | kNoFocus},
      {SWC_NOFOCUS | 0x80000000u, kNoFocus},  // other bits are ignored
  };
  for (const auto& c : cases) {
    RestartProcess();
    desk.registry.AddRule(u"Pane", c.flags);
    LoadSettingsOnce();
    EXPECT_EQ(c.lists, ListsHolding(u"Pane")) << std::hex << c.flags;
  }
}

TEST_F(SettingsStoreTest, ModulePathIsReadOnceAndOutsideTheSettingsLock) {
  UseSettingsKey();
  desk.registry.ExcludeProgram(u"other.exe");
  EXPECT_TRUE(LoadSettingsOnce());
  EXPECT_TRUE(LoadSettingsOnce());
  EXPECT_EQ(1u, desk.calls.Of(Op::mainModulePath));
  // GetModuleFileNameW takes the loader lock; a thread that holds it and waits for the settings
  // lock (a library loading into the process, say) would deadlock with us.
  EXPECT_EQ(0u, desk.locks.loaderLockCallsUnderLock);
  EXPECT_EQ(std::u16string(u"sample.exe"), CurrentSettings().moduleName);
}

TEST_F(SettingsStoreTest, SwitchesTakeTheirDefaultUnlessAFourByteDwordIsStored) {
  struct Case {
    const char* what;
    bool present;
    std::uint32_t type;
    std::vector<std::uint8_t> data;
    bool onWhenDefaultOn;   // result for a switch whose default is on
    bool onWhenDefaultOff;  // and for one whose default is off
  };
  const Case cases[] = {
      {"absent", false, 0, {}, true, false},
      {"zero", true, platform::kRegDword, sim::DwordBytes(0), false, false},
      {"nonzero", true, platform::kRegDword, sim::DwordBytes(7), true, true},
      {"high bit only", true, platform::kRegDword, sim::DwordBytes(0x80000000u), true, true},
      {"string", true, platform::kRegSz, {'1', 0, 0, 0}, true, false},
      {"binary", true, platform::kRegBinary, sim::DwordBytes(1), true, false},
      {"short dword", true, platform::kRegDword, {1, 0}, true, false},
      {"long dword", true, platform::kRegDword, {1, 0, 0, 0, 0, 0, 0, 0}, true, false},
  };
  for (const Case& c : cases) {
    RestartProcess();
    desk.registry.CreateKey(sim::Registry::SettingsPath()).values.clear();
    if (c.present) {
      for (const Switch& s : kSwitches) {
        desk.registry.SetValue(sim::Registry::SettingsPath(), s.valueName, c.type, c.data);
      }
    }
    LoadSettingsOnce();
    EXPECT_EQ(c.onWhenDefaultOn, CurrentSettings().transferFocus) << c.what;
    EXPECT_EQ(c.onWhenDefaultOn, CurrentSettings().requireForegroundWindow) << c.what;
    EXPECT_EQ(c.onWhenDefaultOff, CurrentSettings().requireWheelableWindow) << c.what;
    EXPECT_EQ(c.onWhenDefaultOn, CurrentSettings().horizontalWheel) << c.what;
  }
}

TEST_F(SettingsStoreTest, ProgramIsExcludedByItsPathOrFileNameInAnyCaseWhateverTheData) {
  struct Case {
    const char* what;
    const char16_t* valueName;
    std::uint32_t type;
    bool active;
  };
  const Case cases[] = {
      {"the full path, in another case", u"c:\\program files\\sample\\SAMPLE.EXE", platform::kRegDword, false},
      {"the file name, in another case", u"Sample.Exe", platform::kRegDword, false},
      {"the file name, as a string", u"sample.exe", platform::kRegSz, false},
      {"another program", u"other.exe", platform::kRegDword, true},
      {"the program's folder", u"C:\\Program Files\\Sample", platform::kRegDword, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RestartProcess();
    desk.registry.CreateKey(sim::Registry::SettingsPath(kExcludeApplicationsSubkey)).values.clear();
    desk.registry.SetValue(sim::Registry::SettingsPath(kExcludeApplicationsSubkey), c.valueName, c.type, {1, 2, 3});
    EXPECT_EQ(c.active, LoadSettingsOnce());
    EXPECT_EQ(c.active, CurrentSettings().processActive);
  }
}

TEST_F(SettingsStoreTest, ModuleNameIsWhatFollowsTheLastBackslash) {
  UseSettingsKey();
  LoadSettingsOnce();
  EXPECT_EQ(std::u16string(u"C:\\Program Files\\Sample\\sample.exe"), CurrentSettings().modulePath);
  EXPECT_EQ(std::u16string(u"sample.exe"), CurrentSettings().moduleName);
}

TEST_F(SettingsStoreTest, PathWithoutBackslashLeavesTheNameEmptyAndTheDefaultValueExcludesNothing) {
  desk.processes.modulePath = u"sample.exe";
  // An empty name would ask the registry for the key's default value.
  desk.registry.SetValue(sim::Registry::SettingsPath(kExcludeApplicationsSubkey), u"", platform::kRegSz, {});
  EXPECT_TRUE(LoadSettingsOnce());
  EXPECT_EQ(std::u16string(), CurrentSettings().moduleName);
}

TEST_F(SettingsStoreTest, CutModulePathNeitherExcludesNorNamesTheProgram) {
  const std::u16string longPath = u"C:\\" + std::u16string(300, u'd') + u"\\app.exe";
  desk.processes.modulePath = longPath;
  desk.registry.ExcludeProgram(longPath.substr(0, platform::kModulePathChars - 1));
  desk.registry.ExcludeProgram(u"app.exe");
  EXPECT_TRUE(LoadSettingsOnce());
  EXPECT_EQ(std::u16string(), CurrentSettings().modulePath);
  EXPECT_EQ(std::u16string(), CurrentSettings().moduleName);
}

TEST_F(SettingsStoreTest, MissingOrUnreadableKeyKeepsDefaultsAndEmptyListsEvenBuiltIns) {
  for (bool keyExistsButUnreadable : {false, true}) {
    RestartProcess();
    if (keyExistsButUnreadable) {
      desk.registry.AddRule(u"Pane", SWC_ALWAYS);
      desk.registry.ExcludeProgram(u"sample.exe");
      desk.registry.SetSwitch(kTransferFocus.valueName, 0);
      desk.registry.FindKey(sim::Registry::SettingsPath())->readable = false;
    }
    EXPECT_TRUE(LoadSettingsOnce());
    EXPECT_TRUE(CurrentSettings().transferFocus);
    EXPECT_TRUE(CurrentSettings().requireForegroundWindow);
    EXPECT_FALSE(CurrentSettings().requireWheelableWindow);
    EXPECT_TRUE(CurrentSettings().horizontalWheel);
    for (const ClassList* list : {&AlwaysClasses(), &MultilineEditClasses(), &NoFocusParentClasses(),
                                  &NoTargetParentClasses()}) {
      EXPECT_EQ(0u, list->count);
    }
  }
}

TEST_F(SettingsStoreTest, BuiltInListsHoldExactlyTheirEntriesWhenTheKeyOpens) {
  UseSettingsKey();
  desk.registry.AddRule(u"EDIT", SWC_ALWAYS | SWC_FOCUS);
  LoadSettingsOnce();
  EXPECT_EQ((std::vector<std::u16string>{u"EDIT", u"RichEdit", u"RichEdit20A", u"RichEdit20W", u"RichEdit20WPT",
                                         u"RichEdit50W", u"TRichEditViewer"}),
            Entries(MultilineEditClasses()));
  EXPECT_EQ(std::vector<std::u16string>{u"Auto-Suggest Dropdown"}, Entries(NoFocusParentClasses()));
  EXPECT_EQ(std::vector<std::u16string>{u"Auto-Suggest Dropdown"}, Entries(NoTargetParentClasses()));
}

TEST_F(SettingsStoreTest, RulesEnterTheirListsInEnumerationOrder) {
  desk.registry.AddRule(u"Zeta", SWC_ALWAYS);
  desk.registry.AddRule(u"Alpha", SWC_ALWAYS);
  desk.registry.AddRule(u"Mid", SWC_ALWAYS);
  LoadSettingsOnce();
  EXPECT_EQ((std::vector<std::u16string>{u"Zeta", u"Alpha", u"Mid"}), Entries(AlwaysClasses()));
}

TEST_F(SettingsStoreTest, OddValuesAreSkippedAndTheRulesAfterThemStillLoad) {
  const std::u16string longest(kRuleNameBufferChars - 1, u'L');
  const std::u16string tooLong(kRuleNameBufferChars, u'T');
  const std::u16string rules = sim::Registry::SettingsPath(kSpecialWndClassesSubkey);
  desk.registry.AddRule(u"First", SWC_ALWAYS);
  desk.registry.SetDword(rules, tooLong, SWC_ALWAYS);
  desk.registry.SetValue(rules, u"EightBytes", platform::kRegBinary, {0, 0, 1, 0, 0, 0, 0, 0});
  desk.registry.SetValue(rules, u"LongDword", platform::kRegDword, {0, 0, 1, 0, 0, 0, 0, 0});
  desk.registry.SetValue(rules, u"ShortDword", platform::kRegDword, {0, 0});
  desk.registry.SetValue(rules, u"Text", platform::kRegSz, {'x', 0});
  desk.registry.SetValue(rules, u"Binary4", platform::kRegBinary, sim::DwordBytes(SWC_ALWAYS));
  desk.registry.AddRule(longest, SWC_ALWAYS);
  desk.registry.AddRule(u"Last", SWC_ALWAYS);
  LoadSettingsOnce();
  EXPECT_EQ((std::vector<std::u16string>{u"First", longest, u"Last"}), Entries(AlwaysClasses()));
}

// Written through the native interface, a rule's name can hold a NUL; it names no class.
TEST_F(SettingsStoreTest, RuleNamesWithANulInsideAreSkipped) {
  const std::u16string rules = sim::Registry::SettingsPath(kSpecialWndClassesSubkey);
  desk.registry.AddRule(u"First", SWC_ALWAYS);
  desk.registry.SetDword(rules, std::u16string(u"Edit\0Hidden", 11), SWC_ALWAYS | SWC_FOCUS);
  desk.registry.AddRule(u"Last", SWC_ALWAYS);
  LoadSettingsOnce();
  EXPECT_EQ((std::vector<std::u16string>{u"First", u"Last"}), Entries(AlwaysClasses()));
  EXPECT_EQ(0u, FocusClasses().count);
}

TEST_F(SettingsStoreTest, SettingsAreReadOnceAndLaterChangesDoNotReachTheProcess) {
  desk.registry.AddRule(u"Pane", SWC_ALWAYS);
  LoadSettingsOnce();
  const std::uint64_t registryCalls = desk.calls.Of(Op::openCurrentUserKey);
  desk.registry.AddRule(u"Later", SWC_ALWAYS);
  desk.registry.SetSwitch(kTransferFocus.valueName, 0);
  desk.registry.ExcludeProgram(u"sample.exe");
  EXPECT_TRUE(LoadSettingsOnce());
  EXPECT_EQ(registryCalls, desk.calls.Of(Op::openCurrentUserKey));
  EXPECT_EQ(std::vector<std::u16string>{u"Pane"}, Entries(AlwaysClasses()));
  EXPECT_TRUE(CurrentSettings().transferFocus);
  // Once loaded, the answer is read without the lock: the current set never changes again.
  EXPECT_EQ(1u, desk.locks.Of(settingsLock).enters);
}

TEST_F(SettingsStoreTest, InstallerProcessNeverLoadsAndIsNeverActive) {
  desk.registry.AddRule(u"Pane", SWC_ALWAYS);
  desk.processes.installerProcessId = desk.processes.processId;
  EXPECT_FALSE(IsHookActiveHere());
  EXPECT_TRUE(CurrentSettings().needLoad);
  EXPECT_EQ(0u, desk.calls.Of(Op::openCurrentUserKey));
  desk.processes.installerProcessId = desk.processes.processId + 1;
  EXPECT_TRUE(IsHookActiveHere());
  EXPECT_FALSE(CurrentSettings().needLoad);
}

TEST_F(SettingsStoreTest, EntriesThatFindNoMemoryAreLeftOutAndTheLoadGoesOn) {
  desk.registry.AddRule(u"Pane", SWC_ALWAYS | SWC_FOCUS);
  desk.registry.SetSwitch(kRequireWheelableWindow.valueName, 1);
  desk.processes.allocationFails = [](std::uint64_t) { return true; };
  EXPECT_TRUE(LoadSettingsOnce());
  EXPECT_TRUE(CurrentSettings().requireWheelableWindow);
  EXPECT_EQ(0u, AlwaysClasses().count);
  EXPECT_EQ(0u, MultilineEditClasses().count);
  EXPECT_TRUE(desk.locks.AllLeft());
}

}  // namespace
}  // namespace vorlix::hook::test
