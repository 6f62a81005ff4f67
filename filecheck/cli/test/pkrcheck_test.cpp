// pkrcheck's output for folders of samples, bad files among them, and awkward paths.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <iterator>
#include <utility>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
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

// A tab or a line end in a name must not split the line or shift the fields.
TEST(Pkrcheck, ControlCharactersInPathsAreEscapedSoOneLineIsOneFile) {
  TempFolder folder;
  const auto file = folder.Write("a\tb\nc\x01\\xd.pkw", "XPS Peakmere Workspace\r\n");
  const ToolRun run = RunWith({file});
  EXPECT_EQ(folder.path().string() + "/a\\x09b\\x0Ac\\x01\\x5Cxd.pkw\tXPS Peakmere Workspace file\t-\t-\tnot tested\tnone\n",
            run.out);
}

TEST(Pkrcheck, JsonSaysWhetherTheCheckWouldBeep) {
  TempFolder folder;
  const auto unknown = folder.Write("u.txt", "nothing we know\r\n");
  const auto known = folder.Write("w.pkw", "XPS Peakmere Workspace\r\n");
  const ToolRun run = RunWith({"--json", unknown, known});
  std::istringstream lines(run.out);
  std::string first, second;
  std::getline(lines, first);
  std::getline(lines, second);
  EXPECT_NE(std::string::npos, first.find(",\"open\":\"none\",\"beep\":true,\"error\":null}"));
  EXPECT_NE(std::string::npos, second.find(",\"beep\":false,"));
}

TEST(Pkrcheck, DecimalSeparatorOptionReplacesTheRegionalOne) {
  TempFolder folder;
  const auto comma = folder.Write("c.pkx", std::string("XPSR\0\0\0" "1,25", 11));
  EXPECT_EQ(comma.string() + "\tXPS Reduced Data Exchange file\t-\t0.00\tnot tested\tpackage\n", RunWith({comma}).out);
  EXPECT_EQ(comma.string() + "\tXPS Reduced Data Exchange file\t-\t1.25\tnot tested\tpackage\n",
            RunWith({"--decimal-separator", ",", comma}).out);
  for (const char* bad : {"", "ab", "7"}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(kExitUsage, RunWith({"--decimal-separator", bad, comma}).exitCode);
  }
  EXPECT_EQ(kExitUsage, RunWith({"--decimal-separator"}).exitCode);
}

TEST(Pkrcheck, HelpNamesEveryOptionTheExitCodesAndTheEscapes) {
  const ToolRun run = RunWith({"--help"});
  EXPECT_EQ(kExitAllChecked, run.exitCode);
  for (const char* text : {"--json", "--decimal-separator", "--help", "--version", "\n  --  ", "\\xHH", "0 ", "1 ",
                           "2 ", "3 ", "regional setting, here \".\""}) {
    EXPECT_NE(std::string::npos, run.out.find(text)) << text;
  }
}

TEST(Pkrcheck, VersionPrintsTheToolsVersion) {
  const ToolRun run = RunWith({"--version"});
  EXPECT_EQ(kExitAllChecked, run.exitCode);
  EXPECT_EQ("pkrcheck 8.31.0028\n", run.out);
}

TEST(Pkrcheck, JsonGivesTheSameFieldsOneObjectPerLine) {
  TempFolder folder;
  const auto file = folder.Write("t.pkt", Package("PKRT", 610, 400).I16(0).I16(0).I16(0).I16(0).I16(0).I16(0).I16(0).I16(3).str());
  const ToolRun run = RunWith({"--json", file});
  EXPECT_EQ(kExitAllChecked, run.exitCode);
  EXPECT_EQ("{\"path\":\"" + file.string() +
                "\",\"type\":\"XPS Peakmere Template file\",\"programVersion\":\"6.10\",\"dataVersion\":\"4.00\","
                "\"example\":\"yes\",\"open\":\"package\",\"beep\":false,\"error\":null}\n",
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

struct ProgramRun {
  int exitCode;
  std::string err;
};

// The built tool with its standard output on `outputFd`, its standard error captured.
ProgramRun RunProgramWritingTo(int outputFd, const std::vector<std::string>& arguments) {
  TempFolder errFolder;
  const std::string errPath = (errFolder.path() / "err.txt").string();
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, outputFd, STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  std::vector<std::string> words{PKRCHECK_PROGRAM};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  pid_t child = 0;
  const int spawned = posix_spawn(&child, PKRCHECK_PROGRAM, &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return {-1, "cannot start"};
  int status = 0;
  waitpid(child, &status, 0);
  std::ifstream in(errPath);
  std::string err((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return {WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status), err};
}

// A full disk or a reader that went away: the tool says so and ends with its own code, instead of
// ending as if all went well or dying of the broken pipe without a word.
TEST(PkrcheckProgram, OutputThatCannotBeWrittenEndsWithCodeThreeAndAMessage) {
  TempFolder folder;
  WriteSamples(folder);
  int pipeEnds[2];
  ASSERT_EQ(0, pipe(pipeEnds));
  close(pipeEnds[0]);
  const int fullDisk = open("/dev/full", O_WRONLY);
  ASSERT_GE(fullDisk, 0);
  for (const auto& [name, fd] : {std::pair{"closed pipe", pipeEnds[1]}, std::pair{"full disk", fullDisk}}) {
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{folder.path().string()}, std::vector<std::string>{"--help"}}) {
      SCOPED_TRACE(std::string(name) + " " + arguments[0]);
      const ProgramRun run = RunProgramWritingTo(fd, arguments);
      EXPECT_EQ(kExitOutputFailed, run.exitCode);
      EXPECT_EQ(0u, run.err.rfind("pkrcheck: the output cannot be written", 0)) << run.err;
    }
  }
  close(pipeEnds[1]);
  close(fullDisk);
}

}  // namespace
}  // namespace pkrverchk
