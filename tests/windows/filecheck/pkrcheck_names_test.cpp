// pkrcheck with Windows names: the system's names are UTF-16 and may hold a lone surrogate, which
// has no UTF-8 form. Such a name is printed with a replacement character, and the tool goes on.
#include <gtest/gtest.h>

#include <sstream>

#include "check_report.h"
#include "pkrcheck.h"

namespace pkrverchk {
namespace {

constexpr wchar_t kLoneSurrogate = 0xD800;
constexpr char kReplacement[] = "\xEF\xBF\xBD";
constexpr char kNotFound[] = "error 53: File not found, or the name is not that of a file";

struct ToolRun {
  int exitCode;
  std::string out;
};

ToolRun RunWith(const std::vector<std::filesystem::path>& arguments) {
  std::ostringstream out, err;
  const int exitCode = RunPkrcheck(arguments, out, err, RegionalSettings{});
  return {exitCode, out.str()};
}

TEST(PkrcheckNames, LoneSurrogateIsReplacedAndTheNextFileIsStillChecked) {
  const std::filesystem::path odd(std::wstring(L"C:\\no such folder\\a") + kLoneSurrogate + L"b.pkd");
  const std::filesystem::path plain(L"C:\\no such folder\\c.pkd");
  const ToolRun run = RunWith({odd, plain});
  EXPECT_EQ(kExitSomeUnreadable, run.exitCode);
  EXPECT_EQ(std::string("C:\\no such folder\\a") + kReplacement + "b.pkd\t" + kNotFound + "\n" +
                "C:\\no such folder\\c.pkd\t" + kNotFound + "\n",
            run.out);
}

TEST(PkrcheckNames, JsonLineOfALoneSurrogateNameIsValidUtf8) {
  const ToolRun run = RunWith({L"--json", std::wstring(L"x") + kLoneSurrogate});
  EXPECT_EQ(kExitSomeUnreadable, run.exitCode);
  EXPECT_EQ(0u, run.out.find(std::string("{\"path\":\"x") + kReplacement + "\","));
}

TEST(PkrcheckNames, CharactersBeyondTheBasicPlaneKeepTheirUtf8Form) {
  const ToolRun run = RunWith({L"\xD83D\xDE00.pkd"});
  EXPECT_EQ(0u, run.out.find("\xF0\x9F\x98\x80.pkd\t"));
}

}  // namespace
}  // namespace pkrverchk
