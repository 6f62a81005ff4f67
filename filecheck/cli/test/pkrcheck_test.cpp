// pkrcheck's output for folders of samples, bad files among them, and awkward paths.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "check_report.h"
#include "package_fixture.h"
#include "pkrcheck.h"

namespace pkrverchk {
namespace {

using test::Package;
using test::TempFolder;

struct ToolRun {
  int exitCode;
  std::string out;
  std::string err;
};

ToolRun RunWith(std::vector<std::filesystem::path> arguments, FileSystem& files = RealFileSystem()) {
  std::ostringstream out, err;
  const int exitCode = RunPkrcheck(arguments, out, err, RegionalSettings{}, files);
  return {exitCode, out.str(), err.str()};
}

void WriteSamples(const TempFolder& folder) {
  folder.Write("a.pkd", Package("PKRD", 620, 122).str());
  folder.Write("b.ktr", "# old\r\nPOL 1\r\n");
  folder.Write("sub/c.pkw", "XPS Peakmere Workspace\r\n");
  folder.Write("sub/d.txt", "nothing we know\r\n");
}

TEST(Pkrcheck, WalksFoldersInOrderAndPrintsOneLinePerFile) {
  TempFolder folder;
  WriteSamples(folder);
  const ToolRun run = RunWith({folder.path()});
  const std::string root = folder.path().string();
  EXPECT_EQ(kExitAllChecked, run.exitCode);
  EXPECT_EQ(root + "/a.pkd\tXPS Peakmere Data file\t6.20\t1.22\tno\tnone\n" +
                root + "/b.ktr\tXPS Peakmere Transmission file\t-\told\tnot tested\tnotepad\n" +
                root + "/sub/c.pkw\tXPS Peakmere Workspace file\t-\t-\tnot tested\tnone\n" +
                root + "/sub/d.txt\tUnknown file\t-\t-\tnot tested\tnone\n",
            run.out);
}

// A linked folder is not entered (a link back up would never end), and it is no unreadable file.
TEST(Pkrcheck, LinkedFoldersAreSkippedWithoutFailing) {
  TempFolder folder;
  const auto file = folder.Write("sub/c.pkw", "XPS Peakmere Workspace\r\n");
  std::filesystem::create_directory_symlink(folder.path() / "sub", folder.path() / "link");
  std::filesystem::create_directory_symlink(folder.path(), folder.path() / "sub" / "up");
  std::filesystem::create_symlink(file, folder.path() / "file-link.pkw");
  const ToolRun run = RunWith({folder.path()});
  const std::string root = folder.path().string();
  EXPECT_EQ(kExitAllChecked, run.exitCode);
  EXPECT_EQ(root + "/file-link.pkw\tXPS Peakmere Workspace file\t-\t-\tnot tested\tnone\n" +
                root + "/sub/c.pkw\tXPS Peakmere Workspace file\t-\t-\tnot tested\tnone\n",
            run.out);
}

TEST(Pkrcheck, JsonGivesTheSameFieldsOneObjectPerLine) {
  TempFolder folder;
  const auto file = folder.Write("t.pkt", Package("PKRT", 610, 400).I16(0).I16(0).I16(0).I16(0).I16(0).I16(0).I16(0).I16(3).str());
  const ToolRun run = RunWith({"--json", file});
  EXPECT_EQ(kExitAllChecked, run.exitCode);
  EXPECT_EQ("{\"path\":\"" + file.string() +
                "\",\"type\":\"XPS Peakmere Template file\",\"programVersion\":\"6.10\",\"dataVersion\":\"4.00\","
                "\"example\":\"yes\",\"open\":\"package\",\"error\":null}\n",
            run.out);
}

TEST(Pkrcheck, ReportsUnreadableFilesOnTheirLineAndGoesOn) {
  TempFolder folder;
  const auto good = folder.Write("good.pkd", Package("PKRD", 500, 200).str());
  const auto locked = folder.Write("locked.pkd", Package("PKRD", 500, 200).str());
  const auto missing = folder.path() / "missing.pkd";
  test::RefusingFileSystem files(2);  // the first open is good.pkd's, the second locked.pkd's
  const ToolRun run = RunWith({good, locked, missing, good}, files);
  EXPECT_EQ(kExitSomeUnreadable, run.exitCode);
  std::istringstream lines(run.out);
  std::string line;
  std::vector<std::string> all;
  while (std::getline(lines, line)) all.push_back(line);
  ASSERT_EQ(4u, all.size());
  EXPECT_EQ(good.string() + "\tXPS Peakmere Data file\t5.00\t2.00\tnot tested\tpackage", all[0]);
  EXPECT_EQ(locked.string() + "\terror 57: The file cannot be opened or read", all[1]);
  EXPECT_EQ(missing.string() + "\terror 53: File not found, or the name is not that of a file", all[2]);
  EXPECT_EQ(all[0], all[3]);
}

TEST(Pkrcheck, JsonErrorCarriesNumberAndDescription) {
  TempFolder folder;
  const ToolRun run = RunWith({"--json", folder.path() / "none"});
  EXPECT_EQ(kExitSomeUnreadable, run.exitCode);
  EXPECT_NE(std::string::npos,
            run.out.find(",\"error\":{\"number\":53,\"description\":\"File not found, or the name is not that of a file\"}}\n"));
}

TEST(Pkrcheck, JsonStringsAreEscaped) {
  EXPECT_EQ(R"("a\"b\\c\n\r\t\u0001\u007f")", JsonString("a\"b\\c\n\r\t\x01\x7f"));
  EXPECT_EQ("\"caf\xC3\xA9 \xE2\x82\xAC\"", JsonString("caf\xC3\xA9 \xE2\x82\xAC"));
  // A lone continuation byte, a truncated sequence and an overlong form are not UTF-8; each
  // byte of them is replaced.
  const std::string replaced = "\xEF\xBF\xBD";
  EXPECT_EQ("\"" + replaced + "x" + replaced + replaced + replaced + replaced + "\"", JsonString("\x80x\xE2\x82\xC0\x80"));
}

TEST(Pkrcheck, PathWithQuoteAndNewlineStaysOneJsonLine) {
  TempFolder folder;
  const auto file = folder.Write("odd \"name\"\n.pkd", Package("PKRL", 0, 0).str());
  const ToolRun run = RunWith({"--json", file});
  EXPECT_EQ(1, std::count(run.out.begin(), run.out.end(), '\n'));
  EXPECT_NE(std::string::npos, run.out.find("odd \\\"name\\\"\\n.pkd"));
}

TEST(Pkrcheck, UsageErrorsExitWithTwo) {
  EXPECT_EQ(kExitUsage, RunWith({}).exitCode);
  const ToolRun unknown = RunWith({"--colour", "x"});
  EXPECT_EQ(kExitUsage, unknown.exitCode);
  EXPECT_NE(std::string::npos, unknown.err.find("usage: pkrcheck"));
  EXPECT_EQ(kExitAllChecked, RunWith({"--help"}).exitCode);
}

TEST(Pkrcheck, DoubleDashLetsAFileStartWithADash) {
  TempFolder folder;
  folder.Write("-x.pkw", "XPS Peakmere Workspace\r");
  const auto previous = std::filesystem::current_path();
  std::filesystem::current_path(folder.path());
  const ToolRun run = RunWith({"--", "-x.pkw"});
  std::filesystem::current_path(previous);
  EXPECT_EQ("-x.pkw\tXPS Peakmere Workspace file\t-\t-\tnot tested\tnone\n", run.out);
}

TEST(PkrcheckProgram, ExitCodeAndOutputOfTheBuiltTool) {
  TempFolder folder;
  WriteSamples(folder);
  const auto output = folder.path() / "out.txt";
  const std::string command = std::string(PKRCHECK_PROGRAM) + " --json '" + folder.path().string() + "/sub' '" +
                              folder.path().string() + "/nope' > '" + output.string() + "'";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(kExitSomeUnreadable, WEXITSTATUS(status));
  std::ifstream in(output);
  std::string first, second, third;
  std::getline(in, first);
  std::getline(in, second);
  std::getline(in, third);
  EXPECT_NE(std::string::npos, first.find("\"type\":\"XPS Peakmere Workspace file\""));
  EXPECT_NE(std::string::npos, second.find("\"type\":\"Unknown file\""));
  EXPECT_NE(std::string::npos, third.find("\"error\":{\"number\":53"));
}

}  // namespace
}  // namespace pkrverchk
