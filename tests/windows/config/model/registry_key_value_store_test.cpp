// The list model on the real registry (Wine's in the test tier), under a scratch key that each
// test creates and deletes: long names, values of other types and sizes, the respelling of a name,
// a refused write; and the program order's split of a path beside the shell's own functions.
#include <windows.h>

#include <shlwapi.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "counted_value_name.h"
#include "program_entry.h"
#include "respelled_value_names.h"
#include "registry_key_value_store.h"
#include "scratch_registry_key.h"
#include "unique_handle.h"
#include "window_class_rule.h"

namespace vorlix::cfg {
namespace {

constexpr const wchar_t* kScratchKey = L"Software\\Ostrel\\VorlixTest-ModelLists";
// The longest value name the registry stores, with the terminator.
constexpr DWORD kLongestValueNameChars = 16384;

const Text kLongest(kValueNameBufferChars - 1, u'L');
const Text kTooLong(kValueNameBufferChars, u'T');
const Text kFarTooLong(400, u'F');

const wchar_t* W(const Text& text) { return reinterpret_cast<const wchar_t*>(text.c_str()); }

struct RealValue {
  Text name;
  DWORD type;
  std::vector<BYTE> data;
};

class ScratchKey : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(key_) << "scratch key not created"; }

  void Put(const Text& name, DWORD type, const std::vector<BYTE>& data) {
    ASSERT_EQ(ERROR_SUCCESS, key_.Set(W(name), type, data));
  }
  void PutDword(const Text& name, DWORD data) {
    Put(name, REG_DWORD, {static_cast<BYTE>(data), static_cast<BYTE>(data >> 8), static_cast<BYTE>(data >> 16),
                          static_cast<BYTE>(data >> 24)});
  }

  // Every value, read with buffers large enough for anything, sorted by name.
  std::vector<RealValue> ReadAll() const {
    std::vector<RealValue> values;
    std::vector<wchar_t> name(kLongestValueNameChars);
    for (DWORD index = 0;; ++index) {
      DWORD length = kLongestValueNameChars;
      DWORD type = 0;
      std::vector<BYTE> data(1024);
      DWORD size = static_cast<DWORD>(data.size());
      if (RegEnumValueW(key_.get(), index, name.data(), &length, nullptr, &type, data.data(), &size) != ERROR_SUCCESS) {
        break;
      }
      data.resize(size);
      values.push_back({Text(reinterpret_cast<const Char*>(name.data()), length), type, data});
    }
    std::sort(values.begin(), values.end(), [](const RealValue& a, const RealValue& b) { return a.name < b.name; });
    return values;
  }

  std::vector<Text> Names() const {
    std::vector<Text> names;
    for (const RealValue& value : ReadAll()) names.push_back(value.name);
    return names;
  }

  vorlix::test::ScratchRegistryKey key_{kScratchKey};
};

std::vector<Text> Sorted(std::vector<Text> names) {
  std::sort(names.begin(), names.end());
  return names;
}

TEST_F(ScratchKey, EnumerationTellsALongNameFromLongData) {
  PutDword(u"dword", 7);
  Put(u"eight", REG_BINARY, {1, 2, 3, 4, 5, 6, 7, 8});
  PutDword(kTooLong, 1);
  Put(u"text", REG_SZ, {'a', 0, 'b', 0, 0, 0});

  RegistryKeyValueStore store(key_.get());
  std::vector<std::pair<Text, EnumOutcome>> seen;
  int tooLong = 0;
  for (std::uint32_t index = 0; index < 10; ++index) {
    Char name[kValueNameBufferChars];
    std::uint32_t nameChars = kValueNameBufferChars;
    std::uint32_t type = 0;
    std::uint8_t data[kDwordBytes] = {};
    std::uint32_t size = kDwordBytes;
    const EnumOutcome outcome = store.EnumValue(index, name, nameChars, &type, data, &size);
    if (outcome == EnumOutcome::noMoreValues) break;
    if (outcome == EnumOutcome::nameDoesNotFit) {
      ++tooLong;
      continue;
    }
    seen.emplace_back(Text(name, nameChars), outcome);
    if (seen.back().first == u"dword") {
      EXPECT_EQ(kRegDword, type);
      EXPECT_EQ(4u, size);
      EXPECT_EQ(7, data[0]);
    }
    if (seen.back().first == u"eight") {
      EXPECT_EQ(8u, size);
    }
    if (seen.back().first == u"text") {
      EXPECT_EQ(6u, size);
    }
  }
  std::sort(seen.begin(), seen.end());
  EXPECT_EQ(1, tooLong);
  const std::vector<std::pair<Text, EnumOutcome>> expected{
      {u"dword", EnumOutcome::success}, {u"eight", EnumOutcome::moreData}, {u"text", EnumOutcome::moreData}};
  EXPECT_EQ(expected, seen);
}

TEST_F(ScratchKey, ProgramsLoadTheShowableDwordsAndSaveLeavesExactlyTheListAndTheLongNames) {
  PutDword(u"notepad.exe", 0);
  PutDword(u"C:\\Windows\\notepad.exe", 5);
  PutDword(kLongest, 0);
  PutDword(kTooLong, 3);
  Put(kFarTooLong, REG_SZ, {'x', 0, 0, 0});
  Put(u"text.exe", REG_SZ, {'a', 0, 0, 0});  // four bytes, but no DWORD
  Put(u"blob.exe", REG_BINARY, {1, 2, 3, 4, 5, 6, 7, 8});
  Put(u"short.exe", REG_DWORD, {1, 0});

  RegistryKeyValueStore store(key_.get());
  ProgramList list;
  list.LoadFromKey(store);
  ASSERT_EQ((std::vector<Text>{kLongest, u"notepad.exe", u"C:\\Windows\\notepad.exe"}),
            std::vector<Text>(list.begin(), list.end()));

  ASSERT_EQ(ChangeResult::Kind::replacedInPlace, list.Change(1, u"NOTEPAD.EXE").kind);
  ASSERT_TRUE(list.Insert(u"C:\\Tools\\app.exe"));
  const SaveResult result = list.SaveToKey(store);

  EXPECT_TRUE(result.saved);
  const std::vector<Text> shown{u"C:\\Tools\\app.exe", u"C:\\Windows\\notepad.exe", kLongest, u"NOTEPAD.EXE"};
  EXPECT_EQ(Sorted({u"C:\\Tools\\app.exe", u"C:\\Windows\\notepad.exe", kLongest, u"NOTEPAD.EXE", kTooLong,
                    kFarTooLong}),
            Names());
  for (const RealValue& value : ReadAll()) {
    if (value.name == kTooLong) {
      EXPECT_EQ(std::vector<BYTE>({3, 0, 0, 0}), value.data);
    } else if (value.name == kFarTooLong) {
      EXPECT_EQ(static_cast<DWORD>(REG_SZ), value.type);
    } else {
      EXPECT_EQ(static_cast<DWORD>(REG_DWORD), value.type);
      EXPECT_EQ(std::vector<BYTE>({0, 0, 0, 0}), value.data);
    }
  }
}

TEST_F(ScratchKey, RulesKeepTheirFlagsAndTakeTheirNewSpelling) {
  PutDword(u"edit", 0x10000);
  PutDword(u"Button", 0x20000 | 0x100);
  PutDword(u"stray", 0x40000);

  RegistryKeyValueStore store(key_.get());
  WndClassRuleList list;
  list.LoadFromKey(store);
  ASSERT_EQ(3u, list.Count());
  ASSERT_EQ(ChangeResult::Kind::replacedInPlace, list.Change(1, {u"Edit", 0x20001}).kind);
  list.Erase(2);
  ASSERT_TRUE(list.SaveToKey(store).saved);

  const std::vector<RealValue> values = ReadAll();
  ASSERT_EQ(2u, values.size());
  EXPECT_EQ(u"Button", values[0].name);
  EXPECT_EQ(std::vector<BYTE>({0x00, 0x01, 0x02, 0x00}), values[0].data);
  EXPECT_EQ(u"Edit", values[1].name);
  EXPECT_EQ(std::vector<BYTE>({0x01, 0x00, 0x02, 0x00}), values[1].data);
}

TEST_F(ScratchKey, ARefusedWriteFailsTheSaveAndDeletesNothing) {
  PutDword(u"stray", 0x40000);
  Put(u"text", REG_SZ, {'a', 0, 0, 0});
  win::UniqueKey readOnly;
  ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExW(HKEY_CURRENT_USER, kScratchKey, 0, KEY_READ, readOnly.put()));

  RegistryKeyValueStore store(readOnly.get());
  WndClassRuleList list;
  ASSERT_TRUE(list.Insert({u"Edit", 0x10000}));
  const SaveResult result = list.SaveToKey(store);

  EXPECT_FALSE(result.saved);
  EXPECT_EQ(u"Edit", result.failedName);
  EXPECT_EQ((std::vector<Text>{u"stray", u"text"}), Names());
}

// The registry folds letter case across Unicode: a respelling outside A-Z writes into the stored
// value, which must then take the new spelling, not be deleted as a stray.
TEST_F(ScratchKey, ARespelledEntryLeavesExactlyOneValueSpelledTheNewWay) {
  RegistryKeyValueStore store(key_.get());
  for (const test::Respelling& c : test::kRespellings) {
    for (const Text& name : Names()) ::RegDeleteValueW(key_.get(), W(name));
    PutDword(c.stored, 0);
    ProgramList list;
    list.LoadFromKey(store);
    ASSERT_EQ(1u, list.Count());
    ASSERT_NE(ChangeResult::Kind::duplicate, list.Change(0, c.edited).kind);

    ASSERT_TRUE(list.SaveToKey(store).saved);

    EXPECT_EQ(std::vector<Text>{c.edited}, Names()) << std::wstring(W(c.edited));
  }
}

// The lists take two names for one entry exactly when the registry keeps one value for them, so a
// list never shows two rows for one value.
TEST_F(ScratchKey, TheListsTakeTwoNamesForOneEntryExactlyWhenTheRegistryKeepsOneValue) {
  struct Pair {
    Text first;
    Text second;
  };
  std::vector<Pair> pairs;
  for (const test::Respelling& c : test::kRespellings) pairs.push_back({c.stored, c.edited});
  // Names the registry keeps apart, however alike.
  pairs.push_back({u"\u00E9cran.exe", u"ecran.exe"});
  pairs.push_back({u"a_b", u"aab"});
  for (const Pair& pair : pairs) {
    SCOPED_TRACE(std::wstring(W(pair.second)));
    for (const Text& name : Names()) ::RegDeleteValueW(key_.get(), W(name));
    PutDword(pair.first, 0);
    PutDword(pair.second, 0);
    const bool oneValue = Names().size() == 1;

    ProgramList programs;
    ASSERT_TRUE(programs.Insert(pair.first));
    EXPECT_EQ(oneValue, !programs.Insert(pair.second).has_value());
    WndClassRuleList rules;
    ASSERT_TRUE(rules.Insert({pair.first, 0}));
    EXPECT_EQ(oneValue, !rules.Insert({pair.second, 0}).has_value());
  }
}

// Only the system's native interface writes a value name with a NUL inside; through a C string such
// a name would reach the value named by its leading text.
TEST_F(ScratchKey, NamesWithANulInsideAreNeitherListedNorWrittenNorDeleted) {
  const auto putNative = [&](const Text& name) {
    ASSERT_EQ(0, vorlix::test::SetDwordUnderCountedName(key_.get(), name, 0));
  };
  const Text hiddenProgram(u"keep.exe\0hidden", 15);
  const Text hiddenStray(u"gone.exe\0x", 10);
  PutDword(u"keep.exe", 0);
  putNative(hiddenProgram);
  putNative(hiddenStray);
  PutDword(u"gone.exe", 0);
  ASSERT_EQ(Sorted({u"gone.exe", hiddenStray, u"keep.exe", hiddenProgram}), Names());

  RegistryKeyValueStore store(key_.get());
  ProgramList list;
  list.LoadFromKey(store);
  ASSERT_EQ((std::vector<Text>{u"gone.exe", u"keep.exe"}), std::vector<Text>(list.begin(), list.end()));
  list.Erase(0);
  ASSERT_TRUE(list.SaveToKey(store).saved);

  EXPECT_EQ(Sorted({hiddenStray, u"keep.exe", hiddenProgram}), Names());
}

TEST(ProgramEntryParts, AgreeWithTheShellsPathFunctions) {
  for (const Text& entry : {Text(u"C:\\Tools\\app.exe"), Text(u"app.exe"), Text(u"C:\\app.exe"), Text(u"\\app.exe"),
                            Text(u"\\\\server\\share\\app.exe"), Text(u"C:\\Program Files\\A B\\x y.exe"),
                            Text(u"   "), Text(u"C:/Tools/app.exe"), Text(u"C:app.exe"), Text(u"C:\\Tools\\"),
                            Text(u"\\\\app.exe"), Text(u"Tools/app.exe"), Text(u"C:"), Text(u"C:\\"), Text(u"\\"),
                            Text(u"\\\\"), Text(u"C:\\Tools\\\\app.exe"), Text(u"C:\\Tools:x\\app.exe"),
                            Text(u"\\\\server\\share\\"), Text(u"a:b:c"), Text(u"")}) {
    wchar_t name[MAX_PATH];
    wchar_t path[MAX_PATH];
    lstrcpynW(name, W(entry), MAX_PATH);
    lstrcpynW(path, W(entry), MAX_PATH);
    PathStripPathW(name);
    PathRemoveFileSpecW(path);
    EXPECT_EQ(Text(reinterpret_cast<const Char*>(name)), GetNamePart(entry)) << std::wstring(W(entry));
    EXPECT_EQ(Text(reinterpret_cast<const Char*>(path)), GetPathPart(entry)) << std::wstring(W(entry));
  }
}

}  // namespace
}  // namespace vorlix::cfg
