// PKRverChk's window under Wine: checks started by Enter, a drop and Browse, the boxes and their
// colours, the message boxes, Open with stand-in programs, and the own-version display.
#include <windows.h>
#include <commdlg.h>
#include <shellapi.h>

#include <gtest/gtest.h>

#include <thread>

#include "browse_dialog.h"
#include "control_ids.h"
#include "package_fixture.h"
#include "program_launch.h"
#include "window_driver.h"
#include "window_layout.h"
#include "window_text.h"

namespace pkrverchk {
namespace {

using test::Bytes;
using test::FlagQuartet;
using test::Package;
using test::ShownMessage;
using test::StandInPrograms;
using test::TempFolder;
using test::WindowDriver;
using namespace std::string_literals;

constexpr int kType = ids::kInfoFirst + ids::kInfoType;
constexpr int kProgram = ids::kInfoFirst + ids::kInfoProgramVersion;
constexpr int kData = ids::kInfoFirst + ids::kInfoDataVersion;
constexpr int kProgramLabel = ids::kPromptFirst + ids::kPromptProgramVersion;

struct Sample {
  const char* name;
  std::string contents;
  const wchar_t* type;
  const wchar_t* program;
  bool programApplies;
  const wchar_t* data;
  bool dataApplies;
  bool openEnabled;
  bool exampleEnabled;
  bool exampleTicked;
  bool beep;
};

// One file of every kind, as a user's folder of samples would hold them.
std::vector<Sample> Samples() {
  return {
      {"empty.pkd", "", L" Empty file", L"", false, L"", false, false, false, false, false},
      {"example.pkd", Package("PKRD", 620, 310).Record(9, "xyz").Record(130, FlagQuartet(1)).EndTag().str(),
       L" XPS Peakmere Data file", L"6.20", true, L"3.10", true, true, true, true, false},
      {"plain.pkd", Package("PKRD", 700, 400).I16(0).I16(0).I16(0).I16(0).Text(FlagQuartet(0)).str(),
       L" XPS Peakmere Data file", L"7.00", true, L"4.00", true, true, true, false, false},
      {"old122.pkd", Package("PKRD", 500, 122).str(), L" XPS Peakmere Data file", L"5.00", true, L"1.22", true, false,
       false, false, false},
      {"noflag.pkd", Package("PKRD", 610, 300).Record(9, "").EndTag().str(), L" XPS Peakmere Data file", L"6.10",
       true, L"3.00", true, true, true, false, true},
      {"template.pkt", Package("PKRT", 300, 101).str(), L" XPS Peakmere Template file", L"3.00", true, L"1.01", true,
       true, false, false, false},
      {"library.lib", Bytes().Text("PKRL").I16(250).str(), L" XPS Peakmere Library file", L"", false, L"2.50", true,
       false, false, false, false},
      {"exchange.pkx", "XPSR\0\0\0" "1.10"s, L" XPS Reduced Data Exchange file", L"", false, L"1.10", true, true, false,
       false, false},
      {"workspace.pkw", "  XPS Peakmere Workspace  \r\n", L" XPS Peakmere Workspace file", L"", false, L"", false,
       false, false, false, false},
      {"new.ktr", "XPS Peakmere Transmission\r\n", L" XPS Peakmere Transmission file", L"", false, L"", false, true,
       false, false, false},
      {"dos.dat", "Peakmere data\r\n2.1\r\n", L" XPS Peakmere for DOS Data file", L"", false, L"2.10", true, false,
       false, false, false},
      {"layers.dat", "XPS Layers Model\r\n1.5\r\n", L" XPS Layers Model Data file", L"", false, L"1.50", true, false,
       false, false, false},
      {"source.txt", "PKR Library: set\r\n831\r\n", L" XPS Peakmere Library source file", L"", false, L"8.31", true,
       true, false, false, false},
      {"old.ktr", "# c\r\n\r\n   \r\ntab 1 2 3\r\n", L" XPS Peakmere Transmission file", L"", false, L"old", false,
       true, false, false, false},
      {"other.txt", "hello\r\n", L" Unknown file", L"", false, L"", false, false, false, false, true},
  };
}

void ExpectShows(WindowDriver& driver, const Sample& sample) {
  SCOPED_TRACE(sample.name);
  EXPECT_EQ(sample.type, driver.Text(kType));
  EXPECT_EQ(sample.program, driver.Text(kProgram));
  EXPECT_EQ(sample.programApplies, driver.InfoShowsApplies(ids::kInfoProgramVersion));
  EXPECT_EQ(sample.data, driver.Text(kData));
  EXPECT_EQ(sample.dataApplies, driver.InfoShowsApplies(ids::kInfoDataVersion));
  EXPECT_EQ(sample.openEnabled, driver.Enabled(ids::kOpen));
  EXPECT_EQ(sample.exampleEnabled, driver.Enabled(ids::kExample));
  EXPECT_EQ(sample.exampleTicked, driver.Checked(ids::kExample));
  EXPECT_EQ(sample.beep ? 1 : 0, driver.TakeBeeps());
  EXPECT_TRUE(driver.TakeMessages().empty());
}

// The box of a check whose name is not that of a file: the path on a line of its own.
std::wstring NotFoundMessage(const std::wstring& path) {
  return L"Error 53\r\nFile not found, or the name is not that of a file\r\n" + path;
}

// The arguments as a started program's C run time sees them.
std::vector<std::wstring> SplitCommandLine(const std::wstring& commandLine) {
  int count = 0;
  LPWSTR* arguments = ::CommandLineToArgvW(commandLine.c_str(), &count);
  if (!arguments) return {};
  std::vector<std::wstring> split(arguments, arguments + count);
  ::LocalFree(arguments);
  return split;
}

class CheckWindowTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(driver.Handle()); }

  std::filesystem::path Write(const Sample& sample) { return folder.Write(sample.name, sample.contents); }

  TempFolder folder;
  WindowDriver driver;
};

TEST_F(CheckWindowTest, StartsEmptyWithOpenAndCheckBoxDisabled) {
  EXPECT_EQ(L"XPS Peakmere File Check", vorlix::win::WindowText(driver.Handle()));
  for (int id : {ids::kFileName, kType, kProgram, kData}) EXPECT_EQ(L"", driver.Text(id));
  EXPECT_FALSE(driver.InfoShowsApplies(ids::kInfoProgramVersion));
  EXPECT_TRUE(driver.InfoShowsApplies(ids::kInfoDataVersion));
  EXPECT_FALSE(driver.Enabled(ids::kOpen));
  EXPECT_FALSE(driver.Enabled(ids::kExample));
  EXPECT_TRUE(driver.Enabled(ids::kBrowse));
  const LONG style = ::GetWindowLongW(driver.Handle(), GWL_STYLE);
  EXPECT_EQ(0, style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME));
  EXPECT_NE(0, ::GetWindowLongW(driver.Handle(), GWL_EXSTYLE) & WS_EX_ACCEPTFILES);
}

TEST_F(CheckWindowTest, ControlsSitAtTheirTwipsScaledToTheWindowDpiInMsSansSerif) {
  const UINT dpi = driver.window().Dpi();
  RECT client;
  ::GetClientRect(driver.Handle(), &client);
  EXPECT_EQ(layout::TwipsToPixels(layout::kClientWidth, dpi), client.right);
  EXPECT_EQ(layout::TwipsToPixels(layout::kClientHeight, dpi), client.bottom);
  for (int i = 0; i < layout::kControlCount; ++i) {
    const layout::Placement& placement = layout::kControls[i];
    RECT rect;
    ::GetWindowRect(driver.Control(placement.id), &rect);
    ::MapWindowPoints(nullptr, driver.Handle(), reinterpret_cast<POINT*>(&rect), 2);
    EXPECT_EQ(layout::TwipsToPixels(placement.left, dpi), rect.left) << placement.id;
    EXPECT_EQ(layout::TwipsToPixels(placement.top, dpi), rect.top) << placement.id;
    EXPECT_EQ(layout::TwipsToPixels(placement.width, dpi), rect.right - rect.left) << placement.id;
    EXPECT_EQ(layout::TwipsToPixels(placement.height, dpi), rect.bottom - rect.top) << placement.id;
    LOGFONTW font{};
    ASSERT_TRUE(::GetObjectW(reinterpret_cast<HFONT>(::SendMessageW(driver.Control(placement.id), WM_GETFONT, 0, 0)),
                             sizeof font, &font));
    EXPECT_STREQ(L"MS Sans Serif", font.lfFaceName);
    EXPECT_EQ(layout::FontHeight(dpi), font.lfHeight);
    EXPECT_EQ(FW_NORMAL, font.lfWeight);
  }
  LOGFONTW windowFont{};
  ::GetObjectW(reinterpret_cast<HFONT>(::SendMessageW(driver.Handle(), WM_GETFONT, 0, 0)), sizeof windowFont, &windowFont);
  EXPECT_EQ(FW_BOLD, windowFont.lfWeight);
}

TEST_F(CheckWindowTest, MovingToAScreenOfAnotherDpiScalesControlsAndFonts) {
  constexpr UINT kNewDpi = 144;
  RECT suggested;
  ::GetWindowRect(driver.Handle(), &suggested);
  suggested.right = suggested.left + 900;
  suggested.bottom = suggested.top + 400;
  ::SendMessageW(driver.Handle(), 0x02E0 /* WM_DPICHANGED */, MAKEWPARAM(kNewDpi, kNewDpi),
                 reinterpret_cast<LPARAM>(&suggested));
  EXPECT_EQ(kNewDpi, driver.window().Dpi());
  for (int i = 0; i < layout::kControlCount; ++i) {
    const layout::Placement& placement = layout::kControls[i];
    RECT rect;
    ::GetWindowRect(driver.Control(placement.id), &rect);
    ::MapWindowPoints(nullptr, driver.Handle(), reinterpret_cast<POINT*>(&rect), 2);
    EXPECT_EQ(layout::TwipsToPixels(placement.left, kNewDpi), rect.left) << placement.id;
    EXPECT_EQ(layout::TwipsToPixels(placement.width, kNewDpi), rect.right - rect.left) << placement.id;
    LOGFONTW font{};
    ::GetObjectW(reinterpret_cast<HFONT>(::SendMessageW(driver.Control(placement.id), WM_GETFONT, 0, 0)), sizeof font, &font);
    EXPECT_EQ(layout::FontHeight(kNewDpi), font.lfHeight);
  }
  // 8.25 pt at 144 DPI.
  EXPECT_EQ(-17, layout::FontHeight(kNewDpi));
}

TEST_F(CheckWindowTest, EveryKindInAFolderOfSamplesIsIdentifiedWhenDropped) {
  for (const Sample& sample : Samples()) {
    const auto path = Write(sample);
    driver.Drop({path});
    EXPECT_EQ(path.wstring(), driver.Text(ids::kFileName));
    ExpectShows(driver, sample);
  }
}

TEST_F(CheckWindowTest, EnterChecksTheTypedPathAndGoesNoFurther) {
  const std::vector<Sample> samples = Samples();
  const Sample& sample = samples[1];
  const std::wstring path = Write(sample).wstring();
  driver.Type(path);
  driver.PressEnter();
  ExpectShows(driver, sample);
  EXPECT_EQ(path, driver.Text(ids::kFileName));
  DWORD start = 0, end = 0;
  ::SendMessageW(driver.Control(ids::kFileName), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  EXPECT_EQ(path.size(), start);
  EXPECT_EQ(path.size(), end);
  EXPECT_FALSE(driver.FileNameSawEnter());
}

TEST_F(CheckWindowTest, EnterOnAButtonAlsoChecksInsteadOfPressingIt) {
  const auto path = Write(Samples()[6]);
  ::SetWindowTextW(driver.Control(ids::kFileName), path.c_str());
  ::SetFocus(driver.Control(ids::kBrowse));
  driver.PressEnter();
  EXPECT_EQ(L" XPS Peakmere Library file", driver.Text(kType));
}

TEST_F(CheckWindowTest, DroppingThreeFilesChecksTheFirstOnly) {
  const std::vector<Sample> samples = Samples();
  const auto first = Write(samples[6]);
  driver.Drop({first, Write(samples[1]), Write(samples[8])});
  EXPECT_EQ(first.wstring(), driver.Text(ids::kFileName));
  ExpectShows(driver, samples[6]);
}

TEST_F(CheckWindowTest, DropWithoutFileNamesChangesNothing) {
  driver.Drop({});
  EXPECT_EQ(L"", driver.Text(ids::kFileName));
  EXPECT_EQ(L"", driver.Text(kType));
  EXPECT_TRUE(driver.TakeMessages().empty());
}

TEST_F(CheckWindowTest, ClickingTheCheckBoxNeverChangesIt) {
  const std::vector<Sample> samples = Samples();
  driver.Drop({Write(samples[1])});
  driver.Click(ids::kExample);
  EXPECT_TRUE(driver.Checked(ids::kExample));
  driver.Drop({Write(samples[2])});
  driver.Click(ids::kExample);
  EXPECT_FALSE(driver.Checked(ids::kExample));
}

TEST_F(CheckWindowTest, FileThatCannotBeReadShowsTheReadErrorBox) {
  const auto path = folder.Write("locked.pkd", Package("PKRD", 620, 400).str());
  driver.Drop({Write(Samples()[1])});
  // Opened without sharing: the length can still be taken, but nothing can open it.
  vorlix::win::UniqueFile lock(::CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
  ASSERT_TRUE(lock);
  driver.Drop({path});
  lock.reset();
  const std::vector<ShownMessage> shown = driver.TakeMessages();
  ASSERT_EQ(1u, shown.size());
  EXPECT_EQ(L"Error reading from file   ", shown[0].text);
  EXPECT_EQ(L"XPS Peakmere file check", shown[0].title);
  EXPECT_EQ(UINT{MB_OK | MB_ICONERROR}, shown[0].flags);
  EXPECT_EQ(L"", driver.Text(kType));
  EXPECT_FALSE(driver.InfoShowsApplies(ids::kInfoDataVersion));
  EXPECT_FALSE(driver.Enabled(ids::kOpen));
}

// The failure Browse reports is reported the same way for Enter and a drop, and the window stays.
TEST_F(CheckWindowTest, MissingFileIsReportedWithNumberAndDescriptionAndTheWindowStays) {
  driver.Drop({Write(Samples()[6])});
  const std::wstring missing = (folder.path() / L"missing.pkd").wstring();
  driver.Type(L"x");
  ::SetWindowTextW(driver.Control(ids::kFileName), missing.c_str());
  driver.PressEnter();
  std::vector<ShownMessage> shown = driver.TakeMessages();
  ASSERT_EQ(1u, shown.size());
  EXPECT_EQ(NotFoundMessage(missing), shown[0].text);
  EXPECT_EQ(L"XPS Peakmere file check", shown[0].title);
  EXPECT_EQ(UINT{MB_OK | MB_ICONERROR}, shown[0].flags);
  EXPECT_TRUE(::IsWindow(driver.Handle()));
  driver.Drop({folder.path()});
  shown = driver.TakeMessages();
  ASSERT_EQ(1u, shown.size());
  EXPECT_EQ(NotFoundMessage(folder.path().wstring()), shown[0].text);
}

// A check that fails leaves nothing of the file checked before it on screen.
struct StaleCase {
  const char* name;
  std::size_t before;  // index into Samples()
  bool folder;         // else a file that does not exist
  bool byDrop;         // else typed and Enter
};

std::ostream& operator<<(std::ostream& out, const StaleCase& c) { return out << c.name; }

class StaleResultTest : public CheckWindowTest, public testing::WithParamInterface<StaleCase> {};

TEST_P(StaleResultTest, FailedCheckClearsEveryBoxAndNamesThePath) {
  const StaleCase& c = GetParam();
  const std::vector<Sample> samples = Samples();
  driver.Drop({Write(samples[c.before])});
  ASSERT_NE(L"", driver.Text(kType));
  driver.TakeBeeps();
  const std::wstring path = c.folder ? folder.path().wstring() : (folder.path() / L"missing.pkd").wstring();

  if (c.byDrop) {
    driver.Drop({path});
  } else {
    driver.Type(L"x");
    ::SetWindowTextW(driver.Control(ids::kFileName), path.c_str());
    driver.PressEnter();
  }

  const std::vector<ShownMessage> shown = driver.TakeMessages();
  ASSERT_EQ(1u, shown.size());
  EXPECT_EQ(NotFoundMessage(path), shown[0].text);
  EXPECT_EQ(path, driver.Text(ids::kFileName));
  EXPECT_EQ(L"", driver.Text(kType));
  EXPECT_EQ(L"", driver.Text(kProgram));
  EXPECT_FALSE(driver.InfoShowsApplies(ids::kInfoProgramVersion));
  EXPECT_EQ(L"", driver.Text(kData));
  EXPECT_FALSE(driver.Enabled(ids::kOpen));
  EXPECT_FALSE(driver.Enabled(ids::kExample));
  EXPECT_FALSE(driver.Checked(ids::kExample));
}

INSTANTIATE_TEST_SUITE_P(Cases, StaleResultTest,
                         testing::Values(StaleCase{"DataFileThenFolderTyped", 1, true, false},
                                         StaleCase{"UnknownFileThenMissingFileTyped", 14, false, false},
                                         StaleCase{"DataFileThenFolderDropped", 1, true, true}),
                         [](const testing::TestParamInfo<StaleCase>& info) { return info.param.name; });

OPENFILENAMEW g_lastRequest;
std::wstring g_lastStartName;
std::wstring g_answer;

BOOL WINAPI AnswerBrowse(LPOPENFILENAMEW request) {
  g_lastRequest = *request;
  g_lastStartName = request->lpstrFile;
  if (g_answer.empty()) return FALSE;
  lstrcpynW(request->lpstrFile, g_answer.c_str(), static_cast<int>(request->nMaxFile));
  return TRUE;
}

TEST_F(CheckWindowTest, BrowseAsksWithTheTitleFiltersAndOptionsAndRemembersTheName) {
  const std::vector<Sample> samples = Samples();
  BrowseDialog::SetShowFunction(&AnswerBrowse);
  g_answer = Write(samples[5]).wstring();
  driver.Click(ids::kBrowse);
  EXPECT_STREQ(L"Open XPS Peakmere Data", g_lastRequest.lpstrTitle);
  EXPECT_EQ(7u, g_lastRequest.nFilterIndex);
  EXPECT_EQ(DWORD{OFN_HIDEREADONLY | OFN_LONGNAMES}, g_lastRequest.Flags & (OFN_HIDEREADONLY | OFN_LONGNAMES));
  EXPECT_EQ(0u, g_lastRequest.Flags & (OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST));
  EXPECT_EQ(nullptr, g_lastRequest.lpstrInitialDir);
  std::vector<std::wstring> filters;
  for (const wchar_t* entry = g_lastRequest.lpstrFilter; *entry; entry += lstrlenW(entry) + 1) filters.push_back(entry);
  ASSERT_EQ(16u, filters.size());
  EXPECT_EQ(L"XPS Peakmere Data Files (*.pkd)", filters[0]);
  EXPECT_EQ(L"*.pkd", filters[1]);
  EXPECT_EQ(L"All XPS Peakmere Files (*.pkd; *.pkt; *.pkx)", filters[12]);
  EXPECT_EQ(L"*.pkd;*.pkt;*.pkx", filters[13]);
  EXPECT_EQ(L"All Files (*.*)", filters[14]);
  EXPECT_EQ(L"*.*", filters[15]);
  EXPECT_EQ(L"", g_lastStartName);
  EXPECT_EQ(g_answer, driver.Text(ids::kFileName));
  EXPECT_EQ(L" XPS Peakmere Template file", driver.Text(kType));

  // The next Browse opens on the last chosen name; a chosen file that does not exist is reported.
  const std::wstring chosen = g_answer;
  g_answer = (folder.path() / L"gone.pkd").wstring();
  driver.Click(ids::kBrowse);
  EXPECT_EQ(chosen, g_lastStartName);
  const std::vector<ShownMessage> shown = driver.TakeMessages();
  ASSERT_EQ(1u, shown.size());
  EXPECT_EQ(NotFoundMessage(g_answer), shown[0].text);
  EXPECT_TRUE(::IsWindow(driver.Handle()));
  BrowseDialog::SetShowFunction(nullptr);
}

TEST_F(CheckWindowTest, CancelInTheRealBrowseDialogChangesNothing) {
  const std::vector<Sample> samples = Samples();
  driver.Drop({Write(samples[1])});
  const std::wstring before[] = {driver.Text(ids::kFileName), driver.Text(kType), driver.Text(kProgram), driver.Text(kData)};

  std::thread canceller([] {
    for (int attempt = 0; attempt < 400; ++attempt) {
      if (const HWND dialog = ::FindWindowW(L"#32770", L"Open XPS Peakmere Data")) {
        ::PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
        return;
      }
      ::Sleep(25);
    }
  });
  driver.Click(ids::kBrowse);
  canceller.join();

  const std::wstring after[] = {driver.Text(ids::kFileName), driver.Text(kType), driver.Text(kProgram), driver.Text(kData)};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(before[i], after[i]);
  EXPECT_TRUE(driver.Enabled(ids::kOpen));
  EXPECT_TRUE(driver.Checked(ids::kExample));
  EXPECT_TRUE(driver.TakeMessages().empty());
}

TEST_F(CheckWindowTest, CancelledBrowseLetsTheOwnVersionDisplayRunOn) {
  driver.Drop({Write(Samples()[1])});
  driver.DoubleClick(kProgramLabel);
  BrowseDialog::SetShowFunction(&AnswerBrowse);
  g_answer.clear();
  driver.Click(ids::kBrowse);
  BrowseDialog::SetShowFunction(nullptr);
  EXPECT_EQ(L"File Check version", driver.Text(kProgramLabel));
  EXPECT_EQ(L"8.31.28", driver.Text(kProgram));
  driver.PumpFor(2500);
  EXPECT_EQ(L"6.20", driver.Text(kProgram));
}

// Both programs get the path whole, in quotes, when a folder of it has spaces: the started program
// splits its command line into exactly its own name and the checked path.
TEST_F(CheckWindowTest, OpenPassesAPathWithSpacesWholeToEitherProgram) {
  StandInPrograms programs(folder.path());
  struct Case {
    const char* name;
    std::string contents;
    std::filesystem::path program;
  };
  const Case cases[] = {
      {"my samples/with spaces/example.pkd", Samples()[1].contents, programs.PackageProgram()},
      {"my samples/old transmission.ktr", "POL\r\n", programs.Editor()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::filesystem::path path = folder.Write(c.name, c.contents);
    driver.Drop({path});
    driver.Click(ids::kOpen);
    const std::wstring commandLine = StandInPrograms::WaitForCommandLine(c.program, driver);
    EXPECT_EQ(L"\"" + c.program.wstring() + L"\" \"" + path.wstring() + L"\"", commandLine);
    EXPECT_EQ((std::vector<std::wstring>{c.program.wstring(), path.wstring()}), SplitCommandLine(commandLine));
    EXPECT_TRUE(driver.TakeMessages().empty());
  }
}

// Whatever the path holds, the started program reads it back as one argument, unchanged.
TEST(ComposeCommandLine, EveryPathComesBackAsOneArgument) {
  const std::wstring program = L"C:\\Program Files\\PKR\\PKR.exe";
  const std::wstring paths[] = {L"C:\\my samples\\a b.pkd", L"\\\\server\\share with space\\",
                                L"C:\\odd\\\"quoted\" name\\\\", L"plain.pkd", L""};
  for (const std::wstring& path : paths) {
    EXPECT_EQ((std::vector<std::wstring>{program, path}), SplitCommandLine(ComposeCommandLine(program, path)));
  }
}

TEST_F(CheckWindowTest, OpenReportsAProgramThatCannotBeStarted) {
  StandInPrograms programs(folder.path());
  std::filesystem::remove(programs.PackageProgram());
  driver.Drop({Write(Samples()[5])});
  driver.Click(ids::kOpen);
  const std::vector<ShownMessage> shown = driver.TakeMessages();
  ASSERT_EQ(1u, shown.size());
  EXPECT_EQ(0u, shown[0].text.rfind(L"Error 75\r\nThe program PKR.exe cannot be started", 0));
  EXPECT_TRUE(::IsWindow(driver.Handle()));
}

TEST_F(CheckWindowTest, OwnVersionShowsForTwoSecondsThenTheProgramVersionReturns) {
  driver.Drop({Write(Samples()[1])});
  ASSERT_EQ(L"6.20", driver.Text(kProgram));
  driver.DoubleClick(kProgramLabel);
  EXPECT_EQ(L"File Check version", driver.Text(kProgramLabel));
  EXPECT_EQ(L"8.31.28", driver.Text(kProgram));
  // The box keeps its colour while the own version shows.
  EXPECT_TRUE(driver.InfoShowsApplies(ids::kInfoProgramVersion));
  driver.PumpFor(1200);
  EXPECT_EQ(L"8.31.28", driver.Text(kProgram));
  driver.PumpFor(1500);
  EXPECT_EQ(L"Program version", driver.Text(kProgramLabel));
  EXPECT_EQ(L"6.20", driver.Text(kProgram));
}

TEST_F(CheckWindowTest, SecondDoubleClickRestoresAtOnce) {
  driver.Drop({Write(Samples()[5])});
  driver.DoubleClick(kProgramLabel);
  ASSERT_EQ(L"8.31.28", driver.Text(kProgram));
  driver.DoubleClick(kProgramLabel);
  EXPECT_EQ(L"Program version", driver.Text(kProgramLabel));
  EXPECT_EQ(L"3.00", driver.Text(kProgram));
}

TEST_F(CheckWindowTest, EnterDuringTheOwnVersionEndsItAndNoLaterTickOverwrites) {
  const std::vector<Sample> samples = Samples();
  driver.Drop({Write(samples[1])});
  driver.DoubleClick(kProgramLabel);
  ASSERT_EQ(L"8.31.28", driver.Text(kProgram));
  ::SetWindowTextW(driver.Control(ids::kFileName), Write(samples[2]).c_str());
  driver.PressEnter();
  EXPECT_EQ(L"Program version", driver.Text(kProgramLabel));
  EXPECT_EQ(L"7.00", driver.Text(kProgram));
  driver.PumpFor(2500);
  EXPECT_EQ(L"7.00", driver.Text(kProgram));
}

}  // namespace
}  // namespace pkrverchk
