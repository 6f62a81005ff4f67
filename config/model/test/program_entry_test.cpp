#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "program_entry.h"

namespace vorlix::cfg::test {
namespace {

TEST(ProgramEntry, NameAndPathPartsSplitAtTheLastBackslash) {
  const struct {
    Text entry;
    Text name;
    Text path;
  } cases[] = {
      {u"C:\\Tools\\app.exe", u"app.exe", u"C:\\Tools"},
      {u"app.exe", u"app.exe", u""},
      {u"C:\\app.exe", u"app.exe", u"C:\\"},  // a root keeps its backslash
      {u"\\app.exe", u"app.exe", u"\\"},
      {u"\\\\server\\share\\app.exe", u"app.exe", u"\\\\server\\share"},
      {u"C:\\Program Files\\A B\\x y.exe", u"x y.exe", u"C:\\Program Files\\A B"},
      {u"   ", u"   ", u""},
      {u"", u"", u""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.name, GetNamePart(c.entry)) << "case " << &c - cases;
    EXPECT_EQ(c.path, GetPathPart(c.entry)) << "case " << &c - cases;
  }
}

TEST(ProgramEntryLess, OrdersByFileNameThenByFolderIgnoringTheCaseOfAtoZ) {
  const struct {
    Text a;
    Text b;
    bool less;
    bool greater;
  } cases[] = {
      {u"notepad.exe", u"C:\\Windows\\notepad.exe", true, false},  // the bare name first
      {u"D:\\Z\\a.exe", u"C:\\A\\b.exe", true, false},             // the file name decides first
      {u"C:\\TOOLS\\APP.EXE", u"c:\\tools\\app.exe", false, false},
      {u"C:\\Tools\\App.exe", u"C:\\Tools\\app.exe", false, false},
      {u"C:\\A\\app.exe", u"C:\\B\\APP.exe", true, false},
      {u"C:\\_\\app.exe", u"C:\\A\\app.exe", true, false},  // as _wcsicmp: '_' before the folded 'a'
      {u"C:\\\u00C9\\app.exe", u"C:\\\u00E9\\app.exe", true, false},  // É and é are not folded
      {u"   ", u"a.exe", true, false},
  };
  const ProgramEntryLess less;
  for (const auto& c : cases) {
    EXPECT_EQ(c.less, less(c.a, c.b)) << "case " << &c - cases;
    EXPECT_EQ(c.greater, less(c.b, c.a)) << "case " << &c - cases;
  }
}

TEST(ProgramEntryLess, SortsAListByNameThenFolder) {
  std::vector<ProgramEntry> entries{u"D:\\Z\\a.exe", u"C:\\Windows\\notepad.exe", u"C:\\A\\b.exe", u"notepad.exe",
                                    u"C:\\app.exe", u"a.exe", u"C:\\Tools\\App.exe"};
  std::sort(entries.begin(), entries.end(), ProgramEntryLess());
  const std::vector<ProgramEntry> expected{u"a.exe",       u"D:\\Z\\a.exe",  u"C:\\app.exe",
                                           u"C:\\Tools\\App.exe", u"C:\\A\\b.exe", u"notepad.exe",
                                           u"C:\\Windows\\notepad.exe"};
  EXPECT_EQ(expected, entries);
}

}  // namespace
}  // namespace vorlix::cfg::test
