#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "program_entry.h"

namespace vorlix::cfg::test {
namespace {

TEST(ProgramEntry, NameAndPathPartsSplitAsTheShellSplitsThem) {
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
      // The shell's name ends at a slash or drive colon too; its folder knows only the backslash.
      {u"C:/Tools/app.exe", u"app.exe", u"C:"},
      {u"Tools/app.exe", u"app.exe", u""},
      {u"C:app.exe", u"app.exe", u"C:"},
      {u"\\Tools:x\\app.exe", u"app.exe", u"\\Tools:x"},
      {u"a:b:c", u"c", u"a:b:"},
      // A trailing backslash stays with the name; a root that is all there is stays whole.
      {u"C:\\Tools\\", u"Tools\\", u"C:\\Tools"},
      {u"\\\\server\\share\\", u"share\\", u"\\\\server\\share"},
      {u"C:\\Tools\\\\app.exe", u"app.exe", u"C:\\Tools\\"},
      {u"\\\\app.exe", u"app.exe", u"\\\\"},
      {u"C:", u"C:", u"C:"},
      {u"C:\\", u"C:\\", u"C:\\"},
      {u"\\", u"\\", u"\\"},
      {u"\\\\", u"\\\\", u"\\\\"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.name, GetNamePart(c.entry)) << "case " << &c - cases;
    EXPECT_EQ(c.path, GetPathPart(c.entry)) << "case " << &c - cases;
  }
}

TEST(ProgramEntryLess, OrdersByFileNameThenByFolderIgnoringLetterCase) {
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
      {u"C:\\\u00C9\\app.exe", u"C:\\\u00E9\\app.exe", false, false},  // É and é fold, as in the registry
      {u"   ", u"a.exe", true, false},
      {u"C:a.exe", u"b.exe", true, false},  // the name after the drive decides
      // The shell's folder of both is "C:": one program as far as the list can tell.
      {u"C:/Tools/app.exe", u"C:/Other/App.exe", false, false},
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
