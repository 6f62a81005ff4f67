// The wheel soak: turns and tilts the wheel thousands of times with SendInput into the end-to-end
// fixture while the wheel service runs, over windows whose turns the hook redirects and over
// windows whose turns it translates into scroll commands. Every turn must arrive where its case says, and the
// fixture's handles, user and GDI objects and private bytes must stop growing after a warm-up.
//   soak_driver LOGFILE [TURNS]
// It starts wheel_fixture.exe from its own folder, logging to LOGFILE, follows the log, samples
// the fixture process and ends it through the fixture's sentinel window. It prints the samples.
// Exit code 0 when every turn arrived and nothing grew, 1 otherwise, 2 for a bad command line.
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "hook_library.h"
#include "resource_sample.h"
#include "kernel_objects.h"
#include "unique_handle.h"

namespace {

using vorlix::e2e::ResourceSample;
using vorlix::win::UniqueFile;
using vorlix::win::UniqueProcess;

constexpr int kDefaultTurns = 5000;
// The first turns load the hook into the fixture, fill the heap's free lists and the log
// strings' capacities, and create whatever the system creates on first use; growth before that
// is expected and says nothing about a leak.
constexpr int kWarmUpTurns = 500;
constexpr int kSampleEvery = 500;
constexpr DWORD kStartWaitMs = 30000;
// A turn that has not arrived by then is lost; the ones that arrive take a few milliseconds.
constexpr DWORD kArrivalWaitMs = 3000;
constexpr DWORD kEndWaitMs = 10000;
constexpr DWORD kPollMs = 1;
// Turns in a row over one window before the cursor moves on to the next case's window: each move
// costs a settling time (see SettleCursorAt), a turn only its arrival.
constexpr int kTurnsPerVisit = 20;
constexpr DWORD kSettleMs = 100;
constexpr DWORD kMoveWaitMs = 3000;
// Off the fixture, where the other end-to-end scripts park the pointer too (bottom right of the
// test run's 1280x1024 screen).
constexpr int kParkX = 1270;
constexpr int kParkY = 1010;
// Longer than the whole soak takes, shorter than the test's timeout: a driver that dies does
// not leave the fixture behind for long.
constexpr const wchar_t* kFixtureLifetimeMs = L"280000";
constexpr const wchar_t* kFixtureLifetimeVariable = L"WHEEL_FIXTURE_LIFETIME_MS";
constexpr const wchar_t* kFixtureProgram = L"wheel_fixture.exe";
// After this many lost or misrouted turns the rest would only say the same, slowly.
constexpr int kMisroutesBeforeGivingUp = 5;

// Wine buffers a piped stdout fully: every line is flushed, or a hung run would say nothing.
void Say(const std::string& text) {
  std::printf("soak: %s\n", text.c_str());
  std::fflush(stdout);
}

// How the hook must handle a turn over the case's window. Each case is one where Wine alone would
// deliver the turn elsewhere (as WM_MOUSEWHEEL, to the window under the cursor), so a turn that
// the hook missed or handled the wrong way shows as a wrong line in the log.
enum class Outcome { kRedirected, kTranslated };

struct WheelCase {
  const char* name;
  const char* under;     // the fixture window under the cursor
  Outcome outcome;
  const char* receiver;  // the fixture window that must receive the turn
  bool horizontal;       // a tilt (WM_MOUSEHWHEEL) rather than a turn
};

constexpr WheelCase kCases[] = {
    {"ancestor", "inner", Outcome::kRedirected, "pane", false},         // no scroll bars: its scrolling parent
    {"never", "never", Outcome::kRedirected, "never_parent", false},    // class rule "never": the window above
    {"translate", "translate", Outcome::kTranslated, "translate", false},  // class rule "translate"
    {"tilt", "inner", Outcome::kRedirected, "pane", true},
    {"tilt translate", "translate_h", Outcome::kTranslated, "translate_h", true},  // has both bars
};
constexpr int kCaseCount = static_cast<int>(sizeof kCases / sizeof kCases[0]);

// The fixture's log, read as it grows. Lines about the pointer entering a window and the focus
// moving come with the cursor moves and the hook's focus transfer, not with single turns; they are
// kept for lookups but are not turn events.
class FixtureLog {
 public:
  bool Open(const std::wstring& path, DWORD waitMs) {
    const DWORD start = GetTickCount();
    // The fixture creates the file; it may not exist yet.
    while (!file_ && GetTickCount() - start < waitMs) {
      file_.reset(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
      if (!file_) Sleep(10);
    }
    return static_cast<bool>(file_);
  }

  // Waits until some line read so far, from the first on, is exactly `line`.
  bool WaitForLine(const std::string& line, DWORD waitMs) {
    return WaitUntil([&] { return Contains(line); }, waitMs);
  }

  // The next `count` turn events after those already taken; fewer when they do not come in time.
  std::vector<std::string> TakeEvents(std::size_t count, DWORD waitMs) {
    WaitUntil([&] { return events_.size() - taken_ >= count; }, waitMs);
    const std::size_t end = std::min(events_.size(), taken_ + count);
    std::vector<std::string> taken(events_.begin() + static_cast<std::ptrdiff_t>(taken_),
                                   events_.begin() + static_cast<std::ptrdiff_t>(end));
    taken_ = end;
    return taken;
  }

  std::vector<std::string> UntakenEvents() {
    Read();
    return {events_.begin() + static_cast<std::ptrdiff_t>(taken_), events_.end()};
  }

  // The rest of the first line that starts with `key`, e.g. the number after "lines".
  std::optional<std::string> ValueOf(const std::string& key) const {
    for (const std::string& line : lines_) {
      if (line.rfind(key + " ", 0) == 0) return line.substr(key.size() + 1);
    }
    return std::nullopt;
  }

  // Lines "KEY NAME REST" by NAME, e.g. the rectangles: "rect pane 30 30 310 230".
  std::map<std::string, std::string> Fields(const std::string& key) const {
    std::map<std::string, std::string> fields;
    for (const std::string& line : lines_) {
      if (line.rfind(key + " ", 0) != 0) continue;
      const std::string rest = line.substr(key.size() + 1);
      const std::size_t space = rest.find(' ');
      fields.emplace(rest.substr(0, space), space == std::string::npos ? "" : rest.substr(space + 1));
    }
    return fields;
  }

 private:
  bool WaitUntil(const std::function<bool()>& done, DWORD waitMs) {
    const DWORD start = GetTickCount();
    for (;;) {
      Read();
      if (done()) return true;
      if (GetTickCount() - start >= waitMs) return false;
      Sleep(kPollMs);
    }
  }

  bool Contains(const std::string& wanted) const {
    for (const std::string& line : lines_) {
      if (line == wanted) return true;
    }
    return false;
  }

  void Read() {
    char buffer[8192];
    DWORD got = 0;
    while (ReadFile(file_.get(), buffer, sizeof buffer, &got, nullptr) && got > 0) pending_.append(buffer, got);
    std::size_t newline;
    while ((newline = pending_.find('\n')) != std::string::npos) {
      std::string line = pending_.substr(0, newline);
      pending_.erase(0, newline + 1);
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (IsTurnEvent(line)) events_.push_back(line);
      lines_.push_back(std::move(line));
    }
  }

  static bool IsTurnEvent(const std::string& line) {
    for (const char* kind : {"wheel ", "hwheel ", "vscroll ", "hscroll "}) {
      if (line.rfind(kind, 0) == 0) return true;
    }
    return false;
  }

  UniqueFile file_;
  std::string pending_;
  std::vector<std::string> lines_;
  std::vector<std::string> events_;
  std::size_t taken_ = 0;
};

// The fixture process; ended by force only when the soak could not end it through the sentinel.
class FixtureProcess {
 public:
  bool Start(const std::wstring& logPath) {
    SetEnvironmentVariableW(kFixtureLifetimeVariable, kFixtureLifetimeMs);
    const std::wstring program = vorlix::hook::PathBesideProgram(kFixtureProgram);
    // The fixture takes the whole rest of its command line as the log path: no quotes.
    std::wstring commandLine = L"\"" + program + L"\" " + logPath;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &info)) {
      return false;
    }
    process_.reset(info.hProcess);
    CloseHandle(info.hThread);
    return true;
  }

  HANDLE get() const { return process_.get(); }

  // The exit code once it has ended within the wait; empty while it still runs.
  std::optional<DWORD> WaitForEnd(DWORD waitMs) {
    if (WaitForSingleObject(process_.get(), waitMs) != WAIT_OBJECT_0) return std::nullopt;
    DWORD code = 1;
    GetExitCodeProcess(process_.get(), &code);
    ended_ = true;
    return code;
  }

  ~FixtureProcess() {
    if (process_ && !ended_) TerminateProcess(process_.get(), 1);
  }

 private:
  UniqueProcess process_;
  bool ended_ = false;
};

struct Point {
  int x = 0;
  int y = 0;
};

std::optional<Point> CenterOf(const std::map<std::string, std::string>& rectangles, const std::string& name) {
  const auto found = rectangles.find(name);
  if (found == rectangles.end()) return std::nullopt;
  std::istringstream fields(found->second);
  int left = 0, top = 0, right = 0, bottom = 0;
  if (!(fields >> left >> top >> right >> bottom)) return std::nullopt;
  return Point{(left + right) / 2, (top + bottom) / 2};
}

bool TurnWheel(int delta, bool horizontal) {
  INPUT input{};
  input.type = INPUT_MOUSE;
  input.mi.mouseData = static_cast<DWORD>(delta);
  input.mi.dwFlags = horizontal ? MOUSEEVENTF_HWHEEL : MOUSEEVENTF_WHEEL;
  return SendInput(1, &input, sizeof input) == 1;
}

// What the log must show for one turn: the redirected WM_MOUSEWHEEL (WM_MOUSEHWHEEL) at the
// receiver, or one scroll command per wheel line (character) for a translated turn: SB_LINEUP away
// from the user, SB_LINEDOWN towards, SB_LINERIGHT for a tilt to the right, SB_LINELEFT to the left;
// no scroll bar control, so lParam 0.
std::vector<std::string> ExpectedEvents(const WheelCase& wheelCase, int delta, int steps) {
  const std::string receiver = wheelCase.receiver;
  if (wheelCase.outcome == Outcome::kRedirected) {
    return {(wheelCase.horizontal ? "hwheel " : "wheel ") + receiver + " " + std::to_string(delta)};
  }
  const int command = wheelCase.horizontal ? (delta > 0 ? SB_LINERIGHT : SB_LINELEFT) : (delta > 0 ? SB_LINEUP : SB_LINEDOWN);
  return std::vector<std::string>(static_cast<std::size_t>(steps), (wheelCase.horizontal ? "hscroll " : "vscroll ") +
                                                                       receiver + " " + std::to_string(command) + " 0");
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string text = "[";
  for (const std::string& line : lines) text += (text.size() > 1 ? ", " : "") + line;
  return text + "]";
}

class Soak {
 public:
  explicit Soak(int turns) : turns_(turns) {}

  int Run(const std::wstring& logPath) {
    DeleteFileW(logPath.c_str());
    // Under Wine, a process whose first window-system call is SetCursorPos can find the cursor held
    // at 0,0 when other programs already run in the session (a program that waits, a wineserver
    // started anew): once the process has asked for the screen's size, SetCursorPos moves it.
    if (GetSystemMetrics(SM_CXVIRTUALSCREEN) <= kParkX || GetSystemMetrics(SM_CYVIRTUALSCREEN) <= kParkY) {
      return Fail("the screen is too small for the place off the fixture");
    }
    // The pointer may still be where an earlier test left it, over the place of the new fixture's
    // sentinel: the fixture would end as soon as that window sees it.
    if (!SettleCursorAt(Point{kParkX, kParkY})) return Fail("the cursor does not stay off the fixture");
    if (!fixture_.Start(logPath)) return Fail("cannot start " + Narrow(kFixtureProgram));
    if (!log_.Open(logPath, kStartWaitMs) || !log_.WaitForLine("ready", kStartWaitMs)) {
      return Fail("the fixture did not start");
    }
    if (!log_.WaitForLine("service yes", 0)) return Fail("the fixture does not see the wheel service");
    const std::optional<std::string> lines = log_.ValueOf("lines");
    wheelLines_ = lines ? std::atoi(lines->c_str()) : 0;
    if (wheelLines_ <= 0) return Fail("the fixture reports no wheel lines setting");
    const std::optional<std::string> chars = log_.ValueOf("chars");
    wheelChars_ = chars ? std::atoi(chars->c_str()) : 0;
    if (wheelChars_ <= 0) return Fail("the fixture reports no wheel characters setting");
    Say("fixture runs; " + std::to_string(turns_) + " turns, " + std::to_string(kTurnsPerVisit) +
        " at a time over each of " + std::to_string(kCaseCount) + " windows in turn; wheel lines " +
        std::to_string(wheelLines_) + ", characters " + std::to_string(wheelChars_));

    const auto started = std::chrono::steady_clock::now();
    samples_.push_back(vorlix::e2e::SampleProcess(fixture_.get(), 0));
    bool allArrived = TurnAll();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    allArrived = EndFixture() && allArrived;

    char timing[96];
    std::snprintf(timing, sizeof timing, "%d turns in %.1f s (%.1f ms a turn)", turnsDone_, seconds,
                  turnsDone_ > 0 ? 1000.0 * seconds / turnsDone_ : 0.0);
    Say(timing);
    Say("the cursor was put back " + std::to_string(cursorReturns_) + " time(s) after leaving a window early");
    for (const std::string& line : vorlix::e2e::DescribeSamples(samples_)) Say(line);
    if (!allArrived) return Fail(std::to_string(misroutes_) + " turn(s) did not arrive where their case says");
    if (turnsDone_ < kWarmUpTurns + kSampleEvery) return Fail("too few turns to compare after the warm-up");

    const std::vector<ResourceSample> afterWarmUp(samples_.begin() + 1, samples_.end());
    const std::vector<std::string> faults = vorlix::e2e::GrowthFaults(afterWarmUp);
    for (const std::string& fault : faults) Say("FAIL: " + fault);
    if (!faults.empty()) return 1;
    Say("every turn arrived where its case says; nothing grew after the warm-up");
    return 0;
  }

 private:
  bool TurnAll() {
    const auto rectangles = log_.Fields("rect");
    for (int turn = 1; turn <= turns_; ++turn) {
      const int visit = (turn - 1) / kTurnsPerVisit;
      const WheelCase& wheelCase = kCases[visit % kCaseCount];
      if ((turn - 1) % kTurnsPerVisit == 0 && !MoveOver(rectangles, wheelCase.under)) return false;
      // Towards the user and away, turn by turn.
      const int delta = turn % 2 == 1 ? -WHEEL_DELTA : WHEEL_DELTA;
      if (!TurnWheel(delta, wheelCase.horizontal)) {
        Fail("SendInput refused turn " + std::to_string(turn));
        return false;
      }
      const std::vector<std::string> expected =
          ExpectedEvents(wheelCase, delta, wheelCase.horizontal ? wheelChars_ : wheelLines_);
      const std::vector<std::string> arrived = log_.TakeEvents(expected.size(), kArrivalWaitMs);
      turnsDone_ = turn;
      if (arrived != expected) {
        ++misroutes_;
        Say("turn " + std::to_string(turn) + " (" + wheelCase.name + ", delta " + std::to_string(delta) +
            "): expected " + Joined(expected) + ", the log shows " + Joined(arrived));
        if (misroutes_ >= kMisroutesBeforeGivingUp) return false;
      }
      if (turn >= kWarmUpTurns && turn % kSampleEvery == 0) {
        samples_.push_back(vorlix::e2e::SampleProcess(fixture_.get(), turn));
        Say("turn " + std::to_string(turn) + " sampled");
      }
    }
    return misroutes_ == 0;
  }

  bool MoveOver(const std::map<std::string, std::string>& rectangles, const std::string& window) {
    const std::optional<Point> at = CenterOf(rectangles, window);
    if (!at) {
      Fail("the fixture logged no rectangle for " + window);
      return false;
    }
    if (!SettleCursorAt(*at)) {
      Fail("the cursor does not stay over " + window);
      return false;
    }
    // A turn that reached the system before the window was mapped would be lost: the first visit
    // waits until the window has seen the pointer.
    if (!log_.WaitForLine("enter " + window, kArrivalWaitMs)) {
      Fail("the pointer never reached " + window);
      return false;
    }
    return true;
  }

  // Under Wine, SetCursorPos moves the X pointer too, and the X server reports pointer motion to
  // the fixture, which handles it a little later: a report of the previous position, handled
  // after SetCursorPos has returned, puts the cursor back on the previous window for a moment,
  // and a turn in that moment goes there (seen here, turns sent at once after the move). So the
  // cursor must have stayed on the point for a while, put back each time it left, before the
  // wheel turns.
  bool SettleCursorAt(Point at) {
    const DWORD start = GetTickCount();
    SetCursorPos(at.x, at.y);
    DWORD steadySince = GetTickCount();
    while (GetTickCount() - start < kMoveWaitMs) {
      Sleep(kPollMs);
      POINT now{};
      GetCursorPos(&now);
      if (now.x != at.x || now.y != at.y) {
        ++cursorReturns_;
        SetCursorPos(at.x, at.y);
        steadySince = GetTickCount();
      } else if (GetTickCount() - steadySince >= kSettleMs) {
        return true;
      }
    }
    return false;
  }

  // The sentinel's first mouse move comes after the last turn in the input order: once the
  // fixture logs it, every event of the soak is in the log, and nothing may follow the last turn's.
  bool EndFixture() {
    const std::optional<Point> sentinel = CenterOf(log_.Fields("rect"), "sentinel");
    if (sentinel) SetCursorPos(sentinel->x, sentinel->y);
    if (!sentinel || !log_.WaitForLine("sentinel", kEndWaitMs)) {
      Fail("the fixture never saw the sentinel");
      return false;
    }
    const std::vector<std::string> stray = log_.UntakenEvents();
    if (!stray.empty()) {
      ++misroutes_;
      Say("after the last turn the log shows " + Joined(stray));
    }
    const std::optional<DWORD> code = fixture_.WaitForEnd(kEndWaitMs);
    if (!code || *code != 0) {
      Fail(code ? "the fixture ended with code " + std::to_string(*code) : "the fixture did not end");
      return false;
    }
    return stray.empty();
  }

  static int Fail(const std::string& why) {
    Say("FAIL: " + why);
    return 1;
  }

  static std::string Narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }

  int turns_;
  int turnsDone_ = 0;
  int misroutes_ = 0;
  int wheelLines_ = 0;
  int wheelChars_ = 0;
  int cursorReturns_ = 0;
  FixtureProcess fixture_;
  FixtureLog log_;
  std::vector<ResourceSample> samples_;
};

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 2 || argc > 3) {
    Say("usage: soak_driver LOGFILE [TURNS]");
    return 2;
  }
  const int turns = argc == 3 ? static_cast<int>(std::wcstol(argv[2], nullptr, 10)) : kDefaultTurns;
  if (turns <= 0) {
    Say("TURNS must be a positive number");
    return 2;
  }
  return Soak(turns).Run(argv[1]);
}
