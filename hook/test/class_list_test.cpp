#include <string>
#include <vector>

#include "hook_test_fixture.h"

namespace vorlix::hook::test {
namespace {

using sim::Op;

class ClassListTest : public HookTest {
 protected:
  ~ClassListTest() override { ClassListFree(list); }
  ClassList list;
};

TEST_F(ClassListTest, GrowsBy32SlotsAndKeepsEntriesInOrder) {
  // Entry 33 is the first that does not fit into 32 slots, so a second block takes the capacity to
  // 64.
  for (int i = 0; i < 33; ++i) {
    const std::u16string name{u'C', static_cast<char16_t>(u'A' + i)};
    ASSERT_TRUE(ClassListAdd(list, name.c_str()));
  }
  EXPECT_EQ(33u, list.count);
  EXPECT_EQ(64u, list.capacity);
  // "CA" and "Ca" differ only in case and both are kept as given: adding neither folds case nor
  // drops an entry that matches the same names.
  EXPECT_EQ(std::u16string(u"CA"), list.items[0]);
  EXPECT_EQ(std::u16string(u"Ca"), list.items[32]);  // 'A' + 32
  // i = 27 gives the letter C and a backslash. Without a program part in angle brackets before it,
  // that is still a plain entry.
  EXPECT_FALSE(list.hasQualified);
}

TEST_F(ClassListTest, FailedGrowthOrCopyLeavesTheEntriesUnchanged) {
  for (int i = 0; i < 32; ++i) ASSERT_TRUE(ClassListAdd(list, i == 0 ? u"First" : u"Filler"));
  desk.processes.allocationFails = [](std::uint64_t) { return true; };
  EXPECT_FALSE(ClassListAdd(list, u"<a.exe>\\X"));
  EXPECT_EQ(32u, list.count);
  EXPECT_EQ(32u, list.capacity);

  // The array grows but the copy fails: the array keeps its new size, the entries stay as they were.
  const std::uint64_t growth = desk.processes.allocations;
  desk.processes.allocationFails = [growth](std::uint64_t n) { return n > growth; };
  EXPECT_FALSE(ClassListAdd(list, u"<a.exe>\\X"));
  EXPECT_EQ(32u, list.count);
  EXPECT_EQ(64u, list.capacity);
  EXPECT_FALSE(list.hasQualified);
  EXPECT_EQ(std::u16string(u"First"), list.items[0]);
}

TEST_F(ClassListTest, ListFilledWhileMemoryRanOutIsEmptyAndMatchesNothing) {
  desk.processes.allocationFails = [](std::uint64_t) { return true; };
  EXPECT_FALSE(ClassListAdd(list, u"EDIT"));
  EXPECT_EQ(0u, list.count);
  EXPECT_FALSE(MatchesClassName(list, u"EDIT", u"C:\\a.exe", u"a.exe", settingsLock));
}

TEST_F(ClassListTest, PlainAndQualifiedMatching) {
  struct Case {
    const char* what;
    std::vector<const char16_t*> entries;
    const char16_t* className;
    const char16_t* modulePath;
    const char16_t* moduleName;
    bool matches;
  };
  const char16_t* path = u"C:\\Apps\\Viewer.exe";
  const char16_t* name = u"Viewer.exe";
  const Case cases[] = {
      {"plain, in another case", {u"edit"}, u"EDIT", path, name, true},
      {"plain, a longer name", {u"edit"}, u"EDITS", path, name, false},
      {"qualified by this program's file name", {u"<viewer.EXE>\\Edit"}, u"EDIT", path, name, true},
      {"qualified by another program's file name", {u"<viewer.exe>\\Edit"}, u"EDIT", u"C:\\Apps\\Other.exe",
       u"Other.exe", false},
      {"qualified by this program's path", {u"<c:\\apps\\VIEWER.exe>\\Edit"}, u"edit", path, name, true},
      {"qualified by a path that is not this program's", {u"<C:\\Apps\\Viewer.exe>\\Edit"}, u"Edit",
       u"D:\\Viewer.exe", name, false},
      {"qualified, another class", {u"<viewer.exe>\\Edit"}, u"Static", path, name, false},
      {"empty program part", {u"<>\\Edit"}, u"Edit", path, u"", false},
      {"no backslash after the program", {u"<Viewer.exe>Edit"}, u"Edit", path, name, false},
      {"no closing bracket", {u"<Viewer.exe"}, u"Edit", path, name, false},
      {"an odd shape is a plain entry", {u"<Viewer.exe>Edit"}, u"<Viewer.exe>Edit", path, name, true},
      {"the plain pass follows the qualified one", {u"<Other.exe>\\Edit", u"Edit"}, u"EDIT", path, name, true},
      {"a later qualified entry names this program", {u"<Other.exe>\\Edit", u"<Viewer.exe>\\Edit"}, u"edit", path,
       name, true},
      {"an empty class name", {u"Edit"}, u"", path, name, false},
      {"an empty class name matches not even an empty entry", {u""}, u"", path, name, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ClassList each;
    for (const char16_t* entry : c.entries) ASSERT_TRUE(ClassListAdd(each, entry));
    EXPECT_EQ(c.matches, MatchesClassName(each, c.className, c.modulePath, c.moduleName, settingsLock));
    ClassListFree(each);
  }
  EXPECT_TRUE(desk.locks.AllLeft());
}

TEST_F(ClassListTest, EmptyClassNameIsRefusedWithoutTakingTheLock) {
  ASSERT_TRUE(ClassListAdd(list, u"Edit"));
  EXPECT_FALSE(MatchesClassName(list, u"", u"", u"", settingsLock));
  EXPECT_EQ(0u, desk.locks.Enters());
}

TEST_F(ClassListTest, QualifiedPassRunsOnlyForListsThatEverHadAQualifiedEntry) {
  for (const char16_t* entry : {u"A", u"B", u"C"}) ASSERT_TRUE(ClassListAdd(list, entry));
  EXPECT_FALSE(MatchesClassName(list, u"Z", u"", u"", settingsLock));
  EXPECT_EQ(3u, desk.calls.Of(Op::equalNoCase));

  ASSERT_TRUE(ClassListAdd(list, u"<z.exe>\\Z"));
  EXPECT_TRUE(list.hasQualified);
  EXPECT_TRUE(MatchesClassName(list, u"Z", u"", u"z.exe", settingsLock));
}

TEST_F(ClassListTest, WindowMatchesComparesAtMost127CharactersOfTheClassName) {
  const std::u16string longName(130, u'w');
  const Window w = TopLevel(longName);
  ASSERT_TRUE(ClassListAdd(AlwaysClasses(), longName.c_str()));
  EXPECT_FALSE(WindowMatches(AlwaysClasses(), w));
  ASSERT_TRUE(ClassListAdd(AlwaysClasses(), longName.substr(0, 127).c_str()));
  EXPECT_TRUE(WindowMatches(AlwaysClasses(), w));
}

TEST_F(ClassListTest, WindowMatchesUsesThisProcesssModuleForQualifiedEntries) {
  UseSettingsKey();
  LoadSettingsOnce();  // fills modulePath and moduleName
  const Window w = TopLevel(u"EDIT");
  ASSERT_TRUE(ClassListAdd(AlwaysClasses(), u"<SAMPLE.exe>\\Edit"));
  EXPECT_TRUE(WindowMatches(AlwaysClasses(), w));
  ClassListFree(AlwaysClasses());
  ASSERT_TRUE(ClassListAdd(AlwaysClasses(), u"<other.exe>\\Edit"));
  EXPECT_FALSE(WindowMatches(AlwaysClasses(), w));
}

TEST_F(ClassListTest, IndexAnswersWhatTheEntriesAnswer) {
  // The names below hold 127 letters V and W: the W must be found through cutEntry in spite of the
  // case, the V must not be found through the longer entry.
  const std::u16string longEntry(130, u'v');
  const std::u16string cutEntry(127, u'w');
  // Picked where a hash table could easily differ from a comparison that ignores case: letters
  // outside ASCII, characters without width, hyphens and apostrophes, odd bracket shapes, an
  // overlong program part, an empty entry and a duplicate.
  const std::vector<std::u16string> entries = {
      u"Edit", u"RICHEDIT20W", u"\u00C4rger", u"\u03A3\u0399\u0393\u039C\u0391", u"Zero\u200BWidth", u"Kelvin",
      u"Auto-Suggest Dropdown", u"it's", u"Name With Space", u"#32770", u"Afx:00400000:8", longEntry, cutEntry,
      u"<sample.exe>\\Pane", u"<C:\\Program Files\\Sample\\SAMPLE.EXE>\\Grid", u"<other.exe>\\Tree",
      u"<\u00C4pp.exe>\\Umlaut", u"<>\\Empty", u"<sample.exe>NoSlash", u"<sample.exe>\\", u"<sample.exe",
      u"<" + std::u16string(300, u'p') + u">\\Long", u"", u"Edit"};
  const std::vector<std::u16string> names = {
      u"EDIT", u"edit", u"Edi", u"Edit ", u"richedit20w", u"\u00E4rger", u"\u00C4RGER", u"arger",
      u"\u03C3\u03B9\u03B3\u03BC\u03B1", u"ZeroWidth", u"zero\u00ADwidth", u"\u212Aelvin", u"KELVIN",
      u"auto-suggest dropdown", u"AutoSuggest Dropdown", u"IT'S", u"its", u"name with space", u"#32770",
      u"AFX:00400000:8", u"Afx:00400000:9", std::u16string(127, u'W'), std::u16string(127, u'V'), u"pane", u"PANE",
      u"<sample.exe>\\Pane", u"grid", u"Tree", u"<OTHER.exe>\\tree", u"umlaut", u"Empty", u"NoSlash",
      u"<sample.exe>noslash", u"<SAMPLE.EXE", u"Long"};
  const struct {
    const char16_t* path;
    const char16_t* name;
  } modules[] = {{u"C:\\Program Files\\Sample\\sample.exe", u"sample.exe"},
                 {u"C:\\Apps\\other.exe", u"OTHER.EXE"},
                 {u"C:\\\u00E4pp.exe", u"\u00E4PP.exe"},
                 {u"", u""}};
  for (const std::u16string& entry : entries) ASSERT_TRUE(ClassListAdd(list, entry.c_str()));
  for (const auto& module : modules) {
    // IndexMatches is given no module, so the qualified entries are decided here and another
    // module needs a new build. Building again must leave nothing behind from the module before.
    ASSERT_TRUE(BuildClassIndex(list, module.path, module.name));
    for (const std::u16string& name : names) {
      EXPECT_EQ(MatchesClassName(list, name.c_str(), module.path, module.name, settingsLock),
                IndexMatches(list.index, name.c_str()))
          << "name " << std::string(name.begin(), name.end()) << " in module "
          << std::string(std::u16string_view(module.name).begin(), std::u16string_view(module.name).end());
    }
  }
  // The table is not vacuous: both answers occur.
  ASSERT_TRUE(BuildClassIndex(list, modules[0].path, modules[0].name));
  EXPECT_TRUE(IndexMatches(list.index, u"pane"));
  EXPECT_TRUE(IndexMatches(list.index, u"\u212Aelvin"));
  EXPECT_TRUE(IndexMatches(list.index, u"zero\u00ADwidth"));
  // Listed for other.exe alone, while this index was built for sample.exe.
  EXPECT_FALSE(IndexMatches(list.index, u"Tree"));
  // The list holds an empty entry, yet an empty name matches nothing, as in the search by entries.
  EXPECT_FALSE(IndexMatches(list.index, u""));
}

TEST_F(ClassListTest, IndexThatFindsNoMemoryLeavesTheListSearchedOneByOne) {
  ASSERT_TRUE(ClassListAdd(AlwaysClasses(), u"Pane"));
  desk.processes.allocationFails = [](std::uint64_t) { return true; };
  EXPECT_FALSE(BuildClassIndex(AlwaysClasses(), u"C:\\a.exe", u"a.exe"));
  desk.processes.allocationFails = nullptr;
  EXPECT_FALSE(AlwaysClasses().index.built);
  EXPECT_TRUE(WindowMatches(AlwaysClasses(), TopLevel(u"PANE")));
}

TEST_F(ClassListTest, WindowWithoutClassNameMatchesNoListAndTakesNoLock) {
  ASSERT_TRUE(ClassListAdd(AlwaysClasses(), u"Edit"));
  EXPECT_FALSE(WindowMatches(AlwaysClasses(), reinterpret_cast<Window>(std::uintptr_t{0x7FF0})));
  EXPECT_EQ(0u, desk.locks.Enters());
}

}  // namespace
}  // namespace vorlix::hook::test
