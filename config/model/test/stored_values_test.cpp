// Loading and saving a list page's subkey, against the in-memory key.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "memory_registry.h"
#include "model_printers.h"
#include "program_entry.h"
#include "respelled_value_names.h"
#include "window_class_rule.h"

namespace vorlix::cfg::test {
namespace {

using Op = MemoryRegistry::Operation::Kind;

// The buffer also has to hold the terminating NUL, so the longest readable name is one unit
// shorter than the buffer. The three lengths test the last that fits, the first that does not, and
// one well beyond.
const Text kLongest(kValueNameBufferChars - 1, u'L');  // 390 characters: the longest name shown
const Text kTooLong(kValueNameBufferChars, u'T');      // 391
const Text kFarTooLong(400, u'F');

std::vector<Text> Texts(const ProgramList& list) { return {list.begin(), list.end()}; }
std::vector<WndClassRule> Rules(const WndClassRuleList& list) { return {list.begin(), list.end()}; }

// Orders by raw UTF-16 units, so upper case comes before lower case. This is for comparing with
// the key's SortedNames() and is not the order of the lists.
std::vector<Text> Sorted(std::vector<Text> names) {
  std::sort(names.begin(), names.end());
  return names;
}

// ---- Loading

TEST(LoadFromKey, ListsEachDwordOfFourBytesSortedAndPassesOverEverythingElse) {
  // Only the type and size decide whether a value is listed. The oversized values must be passed
  // over without ending the walk, or the valid ones put in after them could be lost.
  MemoryRegistry key;
  key.PutDword(u"notepad.exe", 0);
  key.Put(u"Text.exe", kRegSz, {u'a', 0, 0, 0});                 // another type, four bytes
  key.Put(u"Binary.exe", kRegBinary, DwordBytes(0));             // another type, four bytes
  key.Put(u"Short.exe", kRegDword, {1, 0});                      // a DWORD of two bytes
  key.Put(u"Long.exe", kRegDword, {1, 0, 0, 0, 0, 0, 0, 0});     // more than four bytes: moreData
  key.Put(u"Blob.exe", kRegBinary, std::vector<std::uint8_t>(300, 7));
  key.Put(u"Empty.exe", kRegDword, {});
  key.PutDword(u"C:\\Windows\\notepad.exe", 5);  // its data mean nothing to this page
  key.PutDword(u"a.exe", 0);

  ProgramList list;
  list.LoadFromKey(key);

  EXPECT_EQ((std::vector<Text>{u"a.exe", u"notepad.exe", u"C:\\Windows\\notepad.exe"}), Texts(list));
}

// The overlong names are put in between readable ones, so a load that took "name does not fit" for
// the end of the key would miss entries.
TEST(LoadFromKey, ReadsNamesOfUpTo390CharactersAndGoesOnPastLongerOnes) {
  MemoryRegistry key;
  key.PutDword(u"first", 0x10000);
  key.PutDword(kTooLong, 0x10000);
  key.PutDword(kLongest, 0x20000);
  key.PutDword(kFarTooLong, 0x40000);
  key.PutDword(Text(127, u'c') + u"x", 0x40000);  // longer than a window class name can be
  key.PutDword(u"last", 0x4);

  WndClassRuleList list;
  list.LoadFromKey(key);

  // kLongest comes after "last" although it is all capitals: 'L' folds to 'l', and in the second
  // place 'a' is below 'l'.
  EXPECT_EQ((std::vector<WndClassRule>{
                {Text(127, u'c') + u"x", 0x40000}, {u"first", 0x10000}, {u"last", 0x4}, {kLongest, 0x20000}}),
            Rules(list));
}

// Bits without a meaning to the program must survive loading, otherwise saving an untouched rule
// would change its stored value. The expected 0x80010100 is the three parts combined. A word of 0,
// which PackRuleFlags does not produce for any choice, is listed too.
TEST(LoadFromKey, KeepsRuleFlagsExactlyAsStored) {
  MemoryRegistry key;
  key.PutDword(u"Edit", 0x10000 | 0x100 | 0x80000000u);
  key.PutDword(u"button", 0);

  WndClassRuleList list;
  list.LoadFromKey(key);

  EXPECT_EQ((std::vector<WndClassRule>{{u"button", 0}, {u"Edit", 0x80010100u}}), Rules(list));
}

TEST(LoadFromKey, SortsClassNamesAsTheCRunTimeDoes) {
  MemoryRegistry key;
  for (const Char* name : {u"msctls_trackbar32", u"Edit", u"_Pane", u"button", u"\u00C9cran", u"ecran"}) {
    key.PutDword(name, 0x10000);
  }
  WndClassRuleList list;
  list.LoadFromKey(key);
  std::vector<Text> names;
  for (const WndClassRule& rule : list) names.push_back(rule.className);
  EXPECT_EQ((std::vector<Text>{u"_Pane", u"button", u"ecran", u"Edit", u"msctls_trackbar32", u"\u00C9cran"}), names);
}

TEST(LoadFromKey, OfAnEmptyKeyGivesAnEmptyList) {
  MemoryRegistry key;
  ProgramList list;
  list.LoadFromKey(key);
  EXPECT_EQ(0u, list.Count());
}

// ---- Saving

TEST(SaveToKey, LeavesExactlyOneDwordPerEntryBesidesTheNamesTooLongToShow) {
  // gone2.exe and gone3.exe never appear in the list because of their types, yet saving must
  // remove them: a readable name without an entry is a stray, whatever it holds.
  MemoryRegistry key;
  key.PutDword(u"notepad.exe", 3);
  key.PutDword(u"gone1.exe", 0);
  key.Put(u"gone2.exe", kRegSz, {u'a', 0, 0, 0});
  key.Put(u"gone3.exe", kRegBinary, std::vector<std::uint8_t>(16, 1));
  key.PutDword(u"gone4.exe", 0);
  key.PutDword(kTooLong, 9);
  key.Put(kFarTooLong, kRegSz, {u'x', 0});
  ProgramList list;
  list.LoadFromKey(key);
  ASSERT_EQ((std::vector<Text>{u"gone1.exe", u"gone4.exe", u"notepad.exe"}), Texts(list));
  // Erases from the back, so that the first removal does not shift the index of the second. Only
  // notepad.exe is left.
  list.Erase(1);
  list.Erase(0);
  ASSERT_TRUE(list.Insert(u"C:\\Tools\\app.exe"));
  // An entry at the length limit must be readable again when the names are collected, so that it
  // is recognised as an entry and kept.
  ASSERT_TRUE(list.Insert(kLongest));

  const SaveResult result = list.SaveToKey(key);

  EXPECT_TRUE(result.saved);
  EXPECT_EQ(Sorted({u"C:\\Tools\\app.exe", u"notepad.exe", kLongest, kTooLong, kFarTooLong}), key.SortedNames());
  for (const Text& name : {Text(u"C:\\Tools\\app.exe"), Text(u"notepad.exe"), kLongest}) {
    const MemoryRegistry::Value* value = key.Find(name);
    ASSERT_NE(nullptr, value);
    EXPECT_EQ(kRegDword, value->type);
    EXPECT_EQ(DwordBytes(0), value->data);  // programs are written as 0, whatever was stored
  }
  // What the list could not show is left exactly as it was.
  EXPECT_EQ(DwordBytes(9), key.Find(kTooLong)->data);
  EXPECT_EQ(kRegSz, key.Find(kFarTooLong)->type);
}

TEST(SaveToKey, WritesEveryEntryThenReadsEveryNameThenDeletes) {
  MemoryRegistry key;
  // Neighbouring strays: deleting while enumerating by index would pass over every second one.
  for (const Char* name : {u"s1", u"s2", u"keep", u"s3", u"s4", u"s5"}) key.PutDword(name, 0x10000);
  WndClassRuleList list;
  ASSERT_TRUE(list.Insert({u"keep", 0x20000}));
  ASSERT_TRUE(list.Insert({u"new", 0x40000}));

  ASSERT_TRUE(list.SaveToKey(key).saved);

  EXPECT_EQ((std::vector<Text>{u"keep", u"new"}), key.SortedNames());
  EXPECT_EQ(DwordBytes(0x20000), key.Find(u"keep")->data);
  EXPECT_EQ(DwordBytes(0x40000), key.Find(u"new")->data);
  // Order of the calls: the writes, then the whole enumeration, then the deletions.
  const auto& log = key.Log();
  const auto firstEnum = std::find_if(log.begin(), log.end(), [](const auto& op) { return op.kind == Op::enumerate; });
  const auto firstDelete = std::find_if(log.begin(), log.end(), [](const auto& op) { return op.kind == Op::remove; });
  // Without a deletion, the none_of check below would run over an empty range and pass without
  // testing anything.
  ASSERT_NE(log.end(), firstDelete);
  EXPECT_TRUE(std::all_of(log.begin(), firstEnum, [](const auto& op) { return op.kind == Op::set; }));
  EXPECT_TRUE(std::none_of(firstDelete, log.end(), [](const auto& op) { return op.kind == Op::enumerate; }));
  // One write for each entry, "keep" and "new". Filling the key with PutDword is not counted, and
  // "keep" needs no second write as its spelling is unchanged.
  EXPECT_EQ(2, std::count_if(log.begin(), firstEnum, [](const auto& op) { return op.kind == Op::set; }));
  // One removal for each of s1 to s5. Fewer would mean that a stray was passed over.
  EXPECT_EQ(5, std::count_if(firstDelete, log.end(), [](const auto& op) { return op.kind == Op::remove; }));
}

// Writing to an existing value under another letter case changes its data but keeps the stored
// spelling. The new spelling therefore needs the old value removed and written again.
TEST(SaveToKey, StoresTheNewSpellingOfAnEntryChangedOnlyInLetterCase) {
  MemoryRegistry key;
  key.PutDword(u"c:\\tools\\app.exe", 0);
  key.PutDword(u"other.exe", 0);
  ProgramList list;
  list.LoadFromKey(key);
  ASSERT_EQ(ChangeResult::Kind::replacedInPlace, list.Change(0, u"C:\\Tools\\App.exe").kind);

  ASSERT_TRUE(list.SaveToKey(key).saved);

  EXPECT_EQ((std::vector<Text>{u"C:\\Tools\\App.exe", u"other.exe"}), key.SortedNames());
  EXPECT_EQ(kRegDword, key.Find(u"C:\\Tools\\App.exe")->type);
}

TEST(SaveToKey, RespellsARuleAndKeepsItsNewFlags) {
  MemoryRegistry key;
  key.PutDword(u"edit", 0x10000);
  WndClassRuleList list;
  list.LoadFromKey(key);
  // The new flags have to reach the value written under the new spelling: carrying over the stored
  // 0x10000 would lose half of the edit.
  ASSERT_EQ(ChangeResult::Kind::replacedInPlace, list.Change(0, {u"Edit", 0x20001}).kind);

  ASSERT_TRUE(list.SaveToKey(key).saved);

  // A count of one shows that the old spelling is gone and not left beside the new one.
  ASSERT_EQ(1u, key.Values().size());
  EXPECT_EQ(u"Edit", key.Values()[0].name);
  EXPECT_EQ(DwordBytes(0x20001), key.Values()[0].data);
}

// The key, not the list's A-Z order, decides which stored value an entry writes to: the registry
// folds letter case across Unicode, so a respelling there must neither be taken for a stray nor
// leave the old spelling behind.
TEST(SaveToKey, ARespellingTheKeyHoldsAsTheSameValueLeavesOneValueSpelledTheNewWay) {
  for (const Respelling& c : kRespellings) {
    MemoryRegistry key;
    key.PutDword(c.stored, 0);
    key.PutDword(u"other.exe", 0);
    ProgramList list;
    list.LoadFromKey(key);
    // The entry's place depends on the pair, before or after "other.exe", so a fixed index would
    // sometimes rename the wrong program.
    const std::size_t index = list.LowerBound(c.stored);
    ASSERT_NE(ChangeResult::Kind::duplicate, list.Change(index, c.edited).kind);

    ASSERT_TRUE(list.SaveToKey(key).saved);

    EXPECT_EQ(Sorted({c.edited, u"other.exe"}), key.SortedNames()) << ::testing::PrintToString(c.edited);
  }
}

// Written through the system's native interface, a name can hold a NUL; through a C string it
// would name the value of its leading text.
TEST(SaveToKey, NamesWithANulInsideAreNeitherListedNorWrittenNorDeleted) {
  // The length is given because a constructor taking only the pointer would stop at the NUL: 8
  // units of "keep.exe", the NUL and 6 of "hidden" make 15.
  const Text hiddenProgram(u"keep.exe\0hidden", 15);
  const Text hiddenStray(u"gone.exe\0x", 10);
  MemoryRegistry key;
  key.PutDword(u"keep.exe", 0);
  key.PutDword(hiddenProgram, 0);
  key.PutDword(hiddenStray, 0);
  key.PutDword(u"gone.exe", 0);
  ProgramList list;
  list.LoadFromKey(key);
  ASSERT_EQ((std::vector<Text>{u"gone.exe", u"keep.exe"}), Texts(list));
  // Makes gone.exe a stray while hiddenStray begins with the same text. The save must delete the
  // first and leave the second, whose full name cannot be passed as a C string.
  list.Erase(0);

  ASSERT_TRUE(list.SaveToKey(key).saved);

  EXPECT_EQ(Sorted({u"keep.exe", hiddenProgram, hiddenStray}), key.SortedNames());
}

// Deletion starts only after every write has succeeded. A save that fails halfway may leave old
// and new data mixed, but it does not remove a value that no entry has replaced.
TEST(SaveToKey, AFailingWriteStopsThereAndDeletesNothing) {
  MemoryRegistry key;
  key.PutDword(u"a", 0x10000);
  key.PutDword(u"stray", 0x10000);
  key.Put(u"text", kRegSz, {u'x', 0});
  key.PutDword(u"c", 0x10000);
  WndClassRuleList list;
  ASSERT_TRUE(list.Insert({u"a", 0x20000}));
  ASSERT_TRUE(list.Insert({u"b", 0x40000}));
  ASSERT_TRUE(list.Insert({u"c", 0x20001}));
  // The refusal matches whatever the letter case, so it hits entry "b", the second of three
  // written in list order. The reported name has the list's spelling.
  key.RefuseWritesOf(u"B");

  const SaveResult result = list.SaveToKey(key);

  EXPECT_FALSE(result.saved);
  EXPECT_EQ(u"b", result.failedName);
  EXPECT_EQ((std::vector<Text>{u"a", u"c", u"stray", u"text"}), key.SortedNames());
  EXPECT_EQ(DwordBytes(0x20000), key.Find(u"a")->data);  // written before the failure
  EXPECT_EQ(DwordBytes(0x10000), key.Find(u"c")->data);  // not written after it
  EXPECT_EQ(kRegSz, key.Find(u"text")->type);
  EXPECT_TRUE(std::none_of(key.Log().begin(), key.Log().end(),
                           [](const auto& op) { return op.kind == Op::remove || op.kind == Op::enumerate; }));
}

TEST(SaveToKey, AFailingRespellingPutsTheOldSpellingBackAndDeletesNoStray) {
  MemoryRegistry key;
  key.PutDword(u"app.exe", 0);
  key.PutDword(u"stray.exe", 0);
  ProgramList list;
  ASSERT_TRUE(list.Insert(u"APP.exe"));
  // The first write reaches the stored spelling; the second is the one under the new spelling.
  key.RefuseWriteNumber(2);

  const SaveResult result = list.SaveToKey(key);

  EXPECT_FALSE(result.saved);
  // The failure is reported under the entry's spelling, while the key keeps the old one.
  EXPECT_EQ(u"APP.exe", result.failedName);
  EXPECT_EQ((std::vector<Text>{u"app.exe", u"stray.exe"}), key.SortedNames());
  EXPECT_EQ(kRegDword, key.Find(u"app.exe")->type);
}

// With no entries there is no write that could fail, so the save goes straight on to reading and
// deleting. "two" has five bytes of data, more than a DWORD, and must still be deleted, since only
// its name matters here. The overlong name stays because it cannot be read.
TEST(SaveToKey, OfAnEmptyListDeletesEveryNameItCanRead) {
  MemoryRegistry key;
  key.PutDword(u"one", 0);
  key.Put(u"two", kRegBinary, {1, 2, 3, 4, 5});
  key.PutDword(kFarTooLong, 0);
  ProgramList list;

  ASSERT_TRUE(list.SaveToKey(key).saved);

  EXPECT_EQ((std::vector<Text>{kFarTooLong}), key.SortedNames());
}

TEST(SaveToKey, ThenLoadFromKeyGivesTheSameList) {
  MemoryRegistry key;
  WndClassRuleList saved;
  // The rules cover the edges of the format: a name of the greatest length, a name with a
  // backslash in it, and flags with a bit (0x100) that has no meaning to the program.
  for (const WndClassRule& rule : std::vector<WndClassRule>{
           {u"Edit", 0x10000}, {u"button", 0x20005}, {kLongest, 0x40002}, {u"<app.exe>\\Pane", 0x10100}}) {
    ASSERT_TRUE(saved.Insert(rule));
  }
  ASSERT_TRUE(saved.SaveToKey(key).saved);

  WndClassRuleList loaded;
  loaded.LoadFromKey(key);

  // Both sides are in list order, so the order in which the key enumerates its values does not
  // matter.
  EXPECT_EQ(Rules(saved), Rules(loaded));
}

}  // namespace
}  // namespace vorlix::cfg::test
