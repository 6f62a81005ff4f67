// The error type's text handling and its report through the framework's message box.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "exception.h"
#include "message_box.h"
#include "mfc_generic_exception.h"
#include "resource.h"
#include "string_resource.h"
#include "sync_objects.h"
#include "framework_ids.h"
#include "test_support.h"

namespace {

// Far outside the program's string table.
constexpr UINT kMissingStringId = 0x7F3D;
constexpr UINT kUntouchedHelpContext = 0xC0FFEE;

struct CopyCase {
  const char* name;  // the row's name in the test's name: letters, digits and underscores
  const wchar_t* message;
  UINT maxChars;
  const wchar_t* expected;
  BOOL expectedResult;
};

std::ostream& operator<<(std::ostream& out, const CopyCase& c) {
  return out << ::testing::PrintToString(std::wstring(c.message)) << " into " << c.maxChars;
}

class GetErrorMessageTest : public testing::TestWithParam<CopyCase> {};

TEST_P(GetErrorMessageTest, CopiesAtMostOneLessThanTheBufferAndKeepsTheHelpContext) {
  const CopyCase& c = GetParam();
  const MfcGenericException error{std::wstring(c.message)};
  std::vector<wchar_t> buffer(c.maxChars + 4, L'#');
  UINT helpContext = kUntouchedHelpContext;

  const BOOL result = error.GetErrorMessage(buffer.data(), c.maxChars, &helpContext);

  EXPECT_EQ(result, c.expectedResult);
  EXPECT_EQ(std::wstring(buffer.data()), c.expected);
  EXPECT_EQ(helpContext, kUntouchedHelpContext);
  // Nothing past the buffer's end is written.
  for (std::size_t i = c.maxChars; i < buffer.size(); ++i) EXPECT_EQ(buffer[i], L'#') << i;
}

INSTANTIATE_TEST_SUITE_P(
    Messages, GetErrorMessageTest,
    testing::Values(CopyCase{"CutShort", L"abcdefghijklmnopqrstuvwxyz0123", 10, L"abcdefghi", TRUE},
                    CopyCase{"EmptyText", L"", 10, L"", FALSE},
                    CopyCase{"FitsExactly", L"fits", 5, L"fits", TRUE},
                    CopyCase{"RoomForTheTerminatorOnly", L"x", 1, L"", FALSE},
                    CopyCase{"AProgramMessage", L"Could not run vorlix_run.exe", 256, L"Could not run vorlix_run.exe",
                             TRUE}),
    [](const testing::TestParamInfo<CopyCase>& info) { return std::string(info.param.name); });

TEST(GetErrorMessage, ZeroSizedBufferIsLeftAlone) {
  const MfcGenericException error{std::wstring(L"text")};
  wchar_t sentinel = L'#';
  EXPECT_FALSE(error.GetErrorMessage(&sentinel, 0));
  EXPECT_EQ(sentinel, L'#');
}

TEST(MfcGenericException, MissingStringIdRaisesTheResourceExceptionInstead) {
  EXPECT_THROW(MfcGenericException{kMissingStringId}, CResourceException);
  EXPECT_THROW(LoadResourceString(kMissingStringId), CResourceException);
}

TEST(MfcGenericException, LoadsItsTextFromTheStringTable) {
  if (!cfgsvc_test::HasStringTable()) GTEST_SKIP() << "the string table is not linked in";
  const MfcGenericException error{IDS_ERR_RUN_SERVICE};
  wchar_t buffer[64];
  ASSERT_TRUE(error.GetErrorMessage(buffer, 64));
  EXPECT_STREQ(buffer, L"Could not run vorlix_run.exe");
}

struct ShownBox {
  HWND owner = nullptr;
  std::wstring text;
  std::wstring caption;
  UINT type = 0;
  int count = 0;
};

class ReportErrorTest : public testing::Test {
 protected:
  void SetUp() override {
    if (!cfgsvc_test::HasStringTable()) GTEST_SKIP() << "the string table is not linked in";
    SetMessageBoxResponderForTesting([this](HWND owner, const std::wstring& text, const std::wstring& caption,
                                            UINT type) {
      m_box.owner = owner;
      m_box.text = text;
      m_box.caption = caption;
      m_box.type = type;
      ++m_box.count;
      return IDOK;
    });
  }
  void TearDown() override { SetMessageBoxResponderForTesting(nullptr); }
  ShownBox m_box;
};

TEST_F(ReportErrorTest, ShowsTheTextOnceWithStopIconAndTheApplicationTitle) {
  MfcGenericException{std::wstring(L"Disk on fire")}.ReportError(MB_ICONSTOP, AFX_IDP_INTERNAL_FAILURE);
  EXPECT_EQ(m_box.count, 1);
  EXPECT_EQ(m_box.text, L"Disk on fire");
  EXPECT_EQ(m_box.caption, L"Vorlix Configuration");
  EXPECT_EQ(m_box.type, static_cast<UINT>(MB_ICONSTOP));
}

TEST_F(ReportErrorTest, EmptyTextShowsTheInternalApplicationError) {
  MfcGenericException{std::wstring()}.ReportError(MB_ICONSTOP, AFX_IDP_INTERNAL_FAILURE);
  EXPECT_EQ(m_box.text, L"Internal application error.");
}

TEST_F(ReportErrorTest, ResourceExceptionReportsItsOwnText) {
  try {
    MfcGenericException error{kMissingStringId};
    FAIL() << "a missing string must not make an error";
  } catch (const CException& e) {
    e.ReportError(MB_ICONSTOP, AFX_IDP_INTERNAL_FAILURE);
  }
  EXPECT_EQ(m_box.count, 1);
  EXPECT_NE(m_box.text.find(std::to_wstring(kMissingStringId)), std::wstring::npos) << cfgsvc_test::Narrow(m_box.text);
}

TEST_F(ReportErrorTest, BoxByStringIdIsOwnedByTheActiveWindow) {
  cfgsvc_test::RecordingWindow sheet;
  ::SetForegroundWindow(sheet.Handle());
  ASSERT_EQ(::GetActiveWindow(), sheet.Handle());

  EXPECT_EQ(AfxMessageBox(IDS_ERR_RUN_SERVICE, MB_OKCANCEL | MB_ICONEXCLAMATION), IDOK);

  EXPECT_EQ(m_box.owner, sheet.Handle());
  EXPECT_EQ(m_box.text, L"Could not run vorlix_run.exe");
  EXPECT_EQ(m_box.caption, L"Vorlix Configuration");
  EXPECT_EQ(m_box.type, static_cast<UINT>(MB_OKCANCEL | MB_ICONEXCLAMATION));
}

TEST_F(ReportErrorTest, BoxByMissingStringIdRaisesTheResourceExceptionAndShowsNothing) {
  EXPECT_THROW(AfxMessageBox(kMissingStringId), CResourceException);
  EXPECT_EQ(m_box.count, 0);
}

}  // namespace

namespace {

struct FormatCase {
  const char* name;  // the row's name in the test's name
  const wchar_t* pattern;
  const wchar_t* expected;
};

std::ostream& operator<<(std::ostream& out, const FormatCase& c) {
  return out << ::testing::PrintToString(std::wstring(c.pattern));
}

class FormatTextTest : public testing::TestWithParam<FormatCase> {};

TEST_P(FormatTextTest, FillsNumberedPlaceholdersAndLeavesEverythingElse) {
  EXPECT_EQ(FormatText(GetParam().pattern, {L"one", L"two"}), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Patterns, FormatTextTest,
    testing::Values(FormatCase{"OnePlaceholder", L"no more than %1 characters", L"no more than one characters"},
                    FormatCase{"OutOfOrder", L"%2 before %1", L"two before one"},
                    FormatCase{"WithoutArgument", L"%3 has no argument", L"%3 has no argument"},
                    FormatCase{"PercentSignsAlone", L"100% and %", L"100% and %"},
                    FormatCase{"TwiceInARow", L"%1%1", L"oneone"}, FormatCase{"EmptyPattern", L"", L""}),
    [](const testing::TestParamInfo<FormatCase>& info) { return std::string(info.param.name); });

TEST(FrameworkTexts, AMutexThatCannotBeCreatedIsReportedWithTheTableText) {
  const std::wstring name = L"Vorlix.test.mutex-name-taken." + std::to_wstring(::GetCurrentProcessId());
  const HANDLE squatter = ::CreateEventW(nullptr, TRUE, FALSE, name.c_str());
  ASSERT_NE(squatter, nullptr);
  std::wstring text;
  try {
    CMutex mutex(FALSE, name.c_str());
  } catch (const CResourceException& e) {
    wchar_t buffer[512] = {};
    e.GetErrorMessage(buffer, 512);
    text = buffer;
  }
  ::CloseHandle(squatter);
  EXPECT_EQ(text, FormatResourceString(AFX_IDP_CREATE_MUTEX_FAILED, {name, std::to_wstring(ERROR_INVALID_HANDLE)}));
  EXPECT_NE(text.find(name), std::wstring::npos);
}

TEST(FrameworkTexts, AMissingStringIsNamedByTheTableText) {
  std::wstring text;
  try {
    LoadResourceString(kMissingStringId);
  } catch (const CResourceException& e) {
    wchar_t buffer[512] = {};
    e.GetErrorMessage(buffer, 512);
    text = buffer;
  }
  EXPECT_EQ(text, FormatResourceString(AFX_IDP_NO_STRING, {std::to_wstring(kMissingStringId)}));
}

}  // namespace
