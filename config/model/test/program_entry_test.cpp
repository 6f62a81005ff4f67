#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "program_entry.h"

namespace vorlix::cfg::test {
namespace {

TEST(ProgramEntry, NameAndPathPartsSplitAsTheShellSplitsThem) {
  const struct {
    const char* row;
    Text entry;
    Text name;
    Text path;
  } cases[] = {
      {"full path", u"C:\\Tools\\app.exe", u"app.exe", u"C:\\Tools"},
      {"bare name", u"app.exe", u"app.exe", u""},
      {"in a drive's root", u"C:\\app.exe", u"app.exe", u"C:\\"},  // a root keeps its backslash
      {"in the current drive's root", u"\\app.exe", u"app.exe", u"\\"},
      {"on a share", u"\\\\server\\share\\app.exe", u"app.exe", u"\\\\server\\share"},
      {"blanks inside", u"C:\\Program Files\\A B\\x y.exe", u"x y.exe", u"C:\\Program Files\\A B"},
      {"blanks only", u"   ", u"   ", u""},
      {"empty", u"", u"", u""},
      // The shell's name ends at a slash or drive colon too; its folder knows only the backslash.
      {"slashes with a drive", u"C:/Tools/app.exe", u"app.exe", u"C:"},
      {"slashes without a drive", u"Tools/app.exe", u"app.exe", u""},
      {"drive-relative", u"C:app.exe", u"app.exe", u"C:"},
      {"colon inside a folder", u"\\Tools:x\\app.exe", u"app.exe", u"\\Tools:x"},
      {"colons only", u"a:b:c", u"c", u"a:b:"},
      // A trailing backslash stays with the name; a root that is all there is stays whole.
      {"trailing backslash", u"C:\\Tools\\", u"Tools\\", u"C:\\Tools"},
      {"share with a trailing backslash", u"\\\\server\\share\\", u"share\\", u"\\\\server\\share"},
      {"doubled backslash", u"C:\\Tools\\\\app.exe", u"app.exe", u"C:\\Tools\\"},
      {"two leading backslashes", u"\\\\app.exe", u"app.exe", u"\\\\"},
      {"drive alone", u"C:", u"C:", u"C:"},
      {"drive root alone", u"C:\\", u"C:\\", u"C:\\"},
      {"backslash alone", u"\\", u"\\", u"\\"},
      {"two backslashes alone", u"\\\\", u"\\\\", u"\\\\"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.row);
    EXPECT_EQ(c.name, GetNamePart(c.entry));
    EXPECT_EQ(c.path, GetPathPart(c.entry));
  }
}

TEST(ProgramEntryLess, OrdersByFileNameThenByFolderIgnoringLetterCase) {
  const struct {
    const char* row;
    Text a;
    Text b;
    bool less;
    bool greater;
  } cases[] = {
      {"the bare name first", u"notepad.exe", u"C:\\Windows\\notepad.exe", true, false},
      {"the file name decides first", u"D:\\Z\\a.exe", u"C:\\A\\b.exe", true, false},
      {"letter case of the whole entry", u"C:\\TOOLS\\APP.EXE", u"c:\\tools\\app.exe", false, false},
      {"letter case of the name", u"C:\\Tools\\App.exe", u"C:\\Tools\\app.exe", false, false},
      {"then the folder", u"C:\\A\\app.exe", u"C:\\B\\APP.exe", true, false},
      // As _wcsicmp: '_' before the folded 'a'.
      {"underscore before letters", u"C:\\_\\app.exe", u"C:\\A\\app.exe", true, false},
      // É and é fold, as in the registry.
      {"letters beyond A-Z fold", u"C:\\\u00C9\\app.exe", u"C:\\\u00E9\\app.exe", false, false},
      {"blanks before a name", u"   ", u"a.exe", true, false},
      {"the name after the drive decides", u"C:a.exe", u"b.exe", true, false},
      // The shell's folder of both is "C:": one program as far as the list can tell.
      {"slashes leave one folder", u"C:/Tools/app.exe", u"C:/Other/App.exe", false, false},
  };
  const ProgramEntryLess less;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.row);
    EXPECT_EQ(c.less, less(c.a, c.b));
    EXPECT_EQ(c.greater, less(c.b, c.a));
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
