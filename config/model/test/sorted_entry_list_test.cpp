#include <gtest/gtest.h>

#include <vector>

#include "model_printers.h"
#include "program_entry.h"
#include "respelled_value_names.h"
#include "window_class_rule.h"

namespace vorlix::cfg::test {
namespace {

using Kind = ChangeResult::Kind;

std::vector<Text> Texts(const ProgramList& list) { return {list.begin(), list.end()}; }
std::vector<WndClassRule> Rules(const WndClassRuleList& list) { return {list.begin(), list.end()}; }

ProgramList ListOf(std::initializer_list<Text> entries) {
  ProgramList list;
  for (const Text& entry : entries) EXPECT_TRUE(list.Insert(entry).has_value()) << "setting up";
  return list;
}

TEST(SortedEntryList, InsertKeepsTheOrderAndReturnsTheNewIndex) {
  ProgramList list;
  EXPECT_EQ(0u, list.Insert(u"notepad.exe"));
  EXPECT_EQ(0u, list.Insert(u"a.exe"));
  EXPECT_EQ(2u, list.Insert(u"C:\\Windows\\notepad.exe"));
  EXPECT_EQ(1u, list.Insert(u"C:\\Tools\\b.exe"));
  EXPECT_EQ((std::vector<Text>{u"a.exe", u"C:\\Tools\\b.exe", u"notepad.exe", u"C:\\Windows\\notepad.exe"}),
            Texts(list));
}

TEST(SortedEntryList, InsertOfAnEqualEntryReportsADuplicateAndChangesNothing) {
  ProgramList list = ListOf({u"c:\\tools\\app.exe", u"notepad.exe"});
  EXPECT_FALSE(list.Insert(u"C:\\TOOLS\\APP.EXE").has_value());
  EXPECT_FALSE(list.Insert(u"NOTEPAD.EXE").has_value());
  EXPECT_EQ((std::vector<Text>{u"c:\\tools\\app.exe", u"notepad.exe"}), Texts(list));
}

// One entry per registry value: a respelling the registry holds as the same value name is the same
// entry, so Add and Edit refuse it as a duplicate (messages 114-117), while the entry itself may
// take the new spelling.
TEST(SortedEntryList, ARespellingTheRegistryHoldsAsOneValueIsADuplicate) {
  for (const Respelling& c : kRespellings) {
    SCOPED_TRACE(::testing::PrintToString(c.edited));
    ProgramList programs = ListOf({c.stored, u"other.exe"});
    EXPECT_FALSE(programs.Insert(c.edited).has_value()) << "program added";
    EXPECT_EQ(Kind::duplicate, programs.Change(programs.LowerBound(u"other.exe"), c.edited).kind)
        << "another program renamed";
    EXPECT_EQ(Kind::replacedInPlace, programs.Change(programs.LowerBound(c.stored), c.edited).kind);
    EXPECT_EQ(2u, programs.Count());

    WndClassRuleList rules;
    ASSERT_TRUE(rules.Insert({c.stored, 0x10000}));
    ASSERT_TRUE(rules.Insert({u"other", 0x40000}));
    EXPECT_FALSE(rules.Insert({c.edited, 0x20000}).has_value()) << "rule added";
    EXPECT_EQ(Kind::duplicate, rules.Change(rules.LowerBound({u"other", 0}), {c.edited, 0}).kind)
        << "another rule renamed";
    EXPECT_EQ(2u, rules.Count());
  }
}

TEST(SortedEntryList, LowerBoundIsTheFirstEntryNotLess) {
  const ProgramList list = ListOf({u"a.exe", u"c.exe", u"e.exe"});
  const struct {
    const char* row;
    Text entry;
    std::size_t index;
  } cases[] = {
      {"before all", u"0.exe", 0},  {"equal to the first", u"A.EXE", 0}, {"between the first two", u"b.exe", 1},
      {"equal to the second", u"C.exe", 1}, {"equal to the last", u"e.exe", 2}, {"after all", u"f.exe", 3},
  };
  for (const auto& c : cases) EXPECT_EQ(c.index, list.LowerBound(c.entry)) << c.row;
  EXPECT_EQ(0u, ProgramList().LowerBound(u"a.exe"));
}

TEST(SortedEntryList, ChangeMovesReplacesInPlaceOrRefusesADuplicate) {
  const struct {
    const char* row;
    std::size_t index;
    Text entry;
    Kind kind;
    std::size_t resultIndex;
    std::vector<Text> after;
  } cases[] = {
      // No equal entry: erased and inserted at its sorted place.
      {"the first moves to the end", 0, u"z.exe", Kind::moved, 2, {u"c.exe", u"e.exe", u"z.exe"}},
      {"the last moves to the front", 2, u"0.exe", Kind::moved, 0, {u"0.exe", u"a.exe", u"c.exe"}},
      {"the middle one stays in the middle", 1, u"d.exe", Kind::moved, 1, {u"a.exe", u"d.exe", u"e.exe"}},
      // Only the letter case changes: the new spelling replaces the old one where it stands.
      {"letter case only", 1, u"C.EXE", Kind::replacedInPlace, 1, {u"a.exe", u"C.EXE", u"e.exe"}},
      {"unchanged text", 2, u"e.exe", Kind::replacedInPlace, 2, {u"a.exe", u"c.exe", u"e.exe"}},
      // Equal to another entry: refused, the equal entry's index is reported.
      {"equal to a later one", 0, u"E.exe", Kind::duplicate, 2, {u"a.exe", u"c.exe", u"e.exe"}},
      {"equal to an earlier one", 2, u"c.exe", Kind::duplicate, 1, {u"a.exe", u"c.exe", u"e.exe"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.row);
    ProgramList list = ListOf({u"a.exe", u"c.exe", u"e.exe"});
    const ChangeResult result = list.Change(c.index, c.entry);
    EXPECT_EQ(c.kind, result.kind);
    EXPECT_EQ(c.resultIndex, result.index);
    EXPECT_EQ(c.after, Texts(list));
  }
}

TEST(SortedEntryList, ChangeOfAProgramToAnotherFolderMovesItAmongTheSameNames) {
  ProgramList list = ListOf({u"app.exe", u"C:\\B\\app.exe", u"C:\\C\\app.exe"});
  const ChangeResult result = list.Change(0, u"C:\\D\\app.exe");
  EXPECT_EQ(Kind::moved, result.kind);
  EXPECT_EQ(2u, result.index);
  EXPECT_EQ((std::vector<Text>{u"C:\\B\\app.exe", u"C:\\C\\app.exe", u"C:\\D\\app.exe"}), Texts(list));
}

TEST(SortedEntryList, ChangeOfARuleByFlagsOrLetterCaseOnlyReplacesItInPlace) {
  WndClassRuleList list;
  ASSERT_TRUE(list.Insert({u"button", 0x10000}));
  ASSERT_TRUE(list.Insert({u"Edit", 0x20001}));
  ASSERT_TRUE(list.Insert({u"msctls_trackbar32", 0x40000}));

  ChangeResult result = list.Change(1, {u"Edit", 0x10004});
  EXPECT_EQ(Kind::replacedInPlace, result.kind);
  result = list.Change(0, {u"BUTTON", 0x10000});
  EXPECT_EQ(Kind::replacedInPlace, result.kind);
  EXPECT_EQ(0u, result.index);
  result = list.Change(2, {u"EDIT", 0x40000});
  EXPECT_EQ(Kind::duplicate, result.kind);
  EXPECT_EQ(1u, result.index);

  EXPECT_EQ((std::vector<WndClassRule>{{u"BUTTON", 0x10000}, {u"Edit", 0x10004}, {u"msctls_trackbar32", 0x40000}}),
            Rules(list));
}

TEST(SortedEntryList, RulesAreEqualByClassNameWhateverTheirFlags) {
  WndClassRuleList list;
  ASSERT_TRUE(list.Insert({u"Edit", 0x10000}));
  EXPECT_FALSE(list.Insert({u"edit", 0x40004}).has_value());
  EXPECT_EQ((std::vector<WndClassRule>{{u"Edit", 0x10000}}), Rules(list));
}

TEST(SortedEntryList, EraseRemovesOneEntryAndClearRemovesAll) {
  ProgramList list = ListOf({u"a.exe", u"b.exe", u"c.exe"});
  list.Erase(1);
  EXPECT_EQ((std::vector<Text>{u"a.exe", u"c.exe"}), Texts(list));
  list.Erase(1);
  EXPECT_EQ((std::vector<Text>{u"a.exe"}), Texts(list));
  list.Clear();
  EXPECT_EQ(0u, list.Count());
  EXPECT_EQ(0u, list.Insert(u"b.exe"));
}

}  // namespace
}  // namespace vorlix::cfg::test
