// The wheel decision under Wine, through the real Win32 binding and the real registry: the hook
// procedure for one wheel turn over the innermost window of a 10-deep window chain, with 0 to 1,000
// class rules, against one WindowFromPoint at the same point in the same run. A harness, not a
// test: it measures and prints; it never fails on time.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "binding_call_counters.h"
#include "library_entry.h"
#include "platform.h"
#include "settings_schema.h"

namespace vorlix::hook {

// No hook is installed here, so this process is never the installer.
std::uint32_t InstallerProcessId() { return 0; }
bool ServicePaused() { return false; }
// Nobody advances it here: every turn finds the generation it loaded.
std::uint32_t SettingsGeneration() { return 0; }

namespace bench {

std::uint64_t windowSystemCalls = 0;
std::uint64_t nameComparisons = 0;
std::int64_t liveBlockBytes = 0;

}  // namespace bench
}  // namespace vorlix::hook

namespace {

namespace bench = vorlix::hook::bench;
namespace schema = vorlix::schema;

constexpr int kChainDepth = 10;
constexpr int kRounds = 60;
constexpr int kBatch = 100;
constexpr int kRuleCounts[] = {0, 10, 100, 1000};
constexpr WORD kNotch = 120;
constexpr const wchar_t* kOtherProgram = L"other.exe";

const wchar_t* Wide(const schema::Char* text) { return reinterpret_cast<const wchar_t*>(text); }

std::wstring LevelClass(int depth) { return L"BenchLevel" + std::to_wstring(depth); }

struct Chain {
  HWND top = nullptr;            // the outermost window: the only one with a scroll bar
  HWND messageWindow = nullptr;  // where the system would deliver the turn (the focus)
  HWND innermost = nullptr;
  POINT cursor{};
};

void HandlePendingMessages();

Chain BuildChain() {
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  for (int depth = 0; depth < kChainDepth; ++depth) {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.hInstance = instance;
    const std::wstring name = LevelClass(depth);
    windowClass.lpszClassName = name.c_str();
    RegisterClassW(&windowClass);
  }
  Chain chain;
  chain.top = CreateWindowExW(0, LevelClass(0).c_str(), L"wheel bench", WS_OVERLAPPED | WS_VISIBLE | WS_VSCROLL,
                              100, 100, 420, 320, nullptr, nullptr, instance, nullptr);
  chain.messageWindow = CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE, 0, 0, 16, 16, chain.top, nullptr,
                                        instance, nullptr);
  HWND parent = chain.top;
  int width = 360;
  int height = 240;
  for (int depth = 1; depth < kChainDepth; ++depth) {
    const int inset = depth == 1 ? 24 : 4;
    parent = CreateWindowExW(0, LevelClass(depth).c_str(), nullptr, WS_CHILD | WS_VISIBLE, inset, inset, width,
                             height, parent, nullptr, instance, nullptr);
    width -= 8;
    height -= 8;
  }
  chain.innermost = parent;
  RECT r{};
  GetWindowRect(chain.innermost, &r);
  chain.cursor = {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  SetFocus(chain.messageWindow);
  HandlePendingMessages();
  return chain;
}

std::wstring OwnFileName() {
  wchar_t path[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, path, MAX_PATH);
  const wchar_t* name = wcsrchr(path, L'\\');
  return name != nullptr ? name + 1 : path;
}

// Half plain, half qualified (for this program and for another one, in turn), of every kind; no
// rule names a window of the chain, so every list is asked about every window up to the outermost.
void WriteRules(int count) {
  RegDeleteTreeW(HKEY_CURRENT_USER, Wide(schema::kSettingsKey));
  HKEY settings = nullptr;
  RegCreateKeyExW(HKEY_CURRENT_USER, Wide(schema::kSettingsKey), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &settings,
                  nullptr);
  HKEY rules = nullptr;
  RegCreateKeyExW(settings, Wide(schema::kSpecialWndClassesSubkey), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &rules,
                  nullptr);
  using namespace schema;
  const DWORD kinds[] = {SWC_ALWAYS, SWC_NEVER, SWC_IFSCROLLBAR | SWC_TRANSLATE, SWC_IFSCROLLBAR | SWC_FOCUS,
                         SWC_IFSCROLLBAR | SWC_NOFOCUS};
  const std::wstring ownName = OwnFileName();
  for (int i = 0; i < count; ++i) {
    wchar_t className[32];
    swprintf(className, 32, L"BenchRule%04d", i);
    std::wstring name = className;
    if (i % 2 == 1) name = L"<" + (i % 4 == 1 ? ownName : std::wstring(kOtherProgram)) + L">\\" + name;
    const DWORD flags = kinds[i % std::size(kinds)];
    RegSetValueExW(rules, name.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&flags), sizeof flags);
  }
  RegCloseKey(rules);
  RegCloseKey(settings);
}

// Takes the posted turns out of the queue; answers how many went to the outermost window. Only
// wheel messages: a window that still needs painting would hand out WM_PAINT for ever.
int DrainPostedTurns(HWND top) {
  int turns = 0;
  MSG message;
  while (PeekMessageW(&message, nullptr, WM_MOUSEWHEEL, WM_MOUSEWHEEL, PM_REMOVE)) {
    if (message.hwnd == top) ++turns;
  }
  return turns;
}

// Lets the new windows paint and settle, so that the rounds measure nothing else.
void HandlePendingMessages() {
  MSG message;
  for (int i = 0; i < 1000 && PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE); ++i) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

double Seconds(LONGLONG ticks) {
  static const LONGLONG frequency = [] {
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return f.QuadPart;
  }();
  return static_cast<double>(ticks) / static_cast<double>(frequency);
}

LONGLONG Now() {
  LARGE_INTEGER t;
  QueryPerformanceCounter(&t);
  return t.QuadPart;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

struct CaseResult {
  double decisionMicros;
  double windowFromPointMicros;
  double ratio;
  double windowCalls;
  double nameComparisons;
  std::int64_t listBytes;
  bool allPosted;
};

CaseResult RunCase(const Chain& chain, int ruleCount) {
  WriteRules(ruleCount);
  // A fresh attach, as in a process the library has just been loaded into.
  vorlix::hook::DetachProcess();
  bench::liveBlockBytes = 0;
  vorlix::hook::AttachProcess(GetCurrentProcessId());

  MOUSEHOOKSTRUCTEX record{};
  record.pt = chain.cursor;
  record.hwnd = chain.messageWindow;
  record.mouseData = static_cast<DWORD>(kNotch) << 16;
  const auto lParam = reinterpret_cast<vorlix::hook::LParam>(&record);
  const auto turn = [&] { return vorlix::hook::MouseHookProc(HC_ACTION, WM_MOUSEWHEEL, lParam); };

  // The first turn loads the settings and moves the focus; the rounds measure the turns after it.
  turn();
  DrainPostedTurns(chain.top);
  SetFocus(chain.top);
  CaseResult result{};
  result.listBytes = bench::liveBlockBytes;

  bench::windowSystemCalls = 0;
  bench::nameComparisons = 0;
  std::vector<double> decisions;
  std::vector<double> lookups;
  std::vector<double> ratios;
  bool allPosted = true;
  for (int round = 0; round < kRounds; ++round) {
    const LONGLONG start = Now();
    for (int i = 0; i < kBatch; ++i) {
      if (turn() != 1) allPosted = false;
    }
    const LONGLONG decided = Now();
    if (DrainPostedTurns(chain.top) != kBatch) allPosted = false;
    const LONGLONG lookupStart = Now();
    for (int i = 0; i < kBatch; ++i) {
      if (WindowFromPoint(chain.cursor) != chain.innermost) allPosted = false;
    }
    const LONGLONG lookedUp = Now();
    const double decision = Seconds(decided - start) / kBatch;
    const double lookup = Seconds(lookedUp - lookupStart) / kBatch;
    decisions.push_back(decision);
    lookups.push_back(lookup);
    ratios.push_back(decision / lookup);
  }
  const double turns = static_cast<double>(kRounds) * kBatch;
  result.decisionMicros = Median(decisions) * 1e6;
  result.windowFromPointMicros = Median(lookups) * 1e6;
  result.ratio = Median(ratios);
  result.windowCalls = static_cast<double>(bench::windowSystemCalls) / turns;
  result.nameComparisons = static_cast<double>(bench::nameComparisons) / turns;
  result.allPosted = allPosted;
  return result;
}

// What one call of each kind the decision makes costs here, next to WindowFromPoint: where the
// decision's time goes.
void PrintCallCosts(const Chain& chain) {
  const auto micros = [&](auto call) {
    std::vector<double> rounds;
    for (int round = 0; round < kRounds; ++round) {
      const LONGLONG start = Now();
      for (int i = 0; i < kBatch; ++i) call();
      rounds.push_back(Seconds(Now() - start) / kBatch * 1e6);
      DrainPostedTurns(chain.top);
    }
    return Median(rounds);
  };
  wchar_t name[128];
  BYTE keys[256];
  DWORD process = 0;
  volatile std::uintptr_t sink = 0;
  const struct {
    const char* what;
    double us;
  } costs[] = {
      {"WindowFromPoint", micros([&] { sink = sink + reinterpret_cast<std::uintptr_t>(WindowFromPoint(chain.cursor)); })},
      {"CallNextHookEx", micros([&] { sink = sink + static_cast<std::uintptr_t>(CallNextHookEx(nullptr, HC_ACTION, WM_MOUSEWHEEL, 0)); })},
      {"GetAncestor", micros([&] { sink = sink + reinterpret_cast<std::uintptr_t>(GetAncestor(chain.innermost, GA_PARENT)); })},
      {"GetParent", micros([&] { sink = sink + reinterpret_cast<std::uintptr_t>(GetParent(chain.innermost)); })},
      {"GetWindowLongW", micros([&] { sink = sink + static_cast<std::uintptr_t>(GetWindowLongW(chain.innermost, GWL_STYLE)); })},
      {"GetClassNameW", micros([&] { sink = sink + static_cast<std::uintptr_t>(GetClassNameW(chain.innermost, name, 128)); })},
      {"GetWindowThreadProcessId", micros([&] { sink = sink + GetWindowThreadProcessId(chain.innermost, &process); })},
      {"GetCapture", micros([&] { sink = sink + reinterpret_cast<std::uintptr_t>(GetCapture()); })},
      {"GetFocus", micros([&] { sink = sink + reinterpret_cast<std::uintptr_t>(GetFocus()); })},
      {"GetKeyboardState", micros([&] { sink = sink + static_cast<std::uintptr_t>(GetKeyboardState(keys)); })},
      {"GetAsyncKeyState", micros([&] { sink = sink + static_cast<std::uintptr_t>(GetAsyncKeyState(VK_CONTROL) & 0x8000); })},
      {"GetSystemMetrics", micros([&] { sink = sink + static_cast<std::uintptr_t>(GetSystemMetrics(SM_SWAPBUTTON)); })},
      {"GetDesktopWindow", micros([&] { sink = sink + reinterpret_cast<std::uintptr_t>(GetDesktopWindow()); })},
      {"GetClassNameW(desktop)", micros([&] { sink = sink + static_cast<std::uintptr_t>(GetClassNameW(GetDesktopWindow(), name, 128)); })},
      {"GetWindowLongW(desktop)", micros([&] { sink = sink + static_cast<std::uintptr_t>(GetWindowLongW(GetDesktopWindow(), GWL_STYLE)); })},
      {"GetAncestor(GA_ROOT)", micros([&] { sink = sink + reinterpret_cast<std::uintptr_t>(GetAncestor(chain.innermost, GA_ROOT)); })},
      {"GetWindow(GW_OWNER)", micros([&] { sink = sink + reinterpret_cast<std::uintptr_t>(GetWindow(chain.top, GW_OWNER)); })},
      {"GetGUIThreadInfo", micros([&] {
         GUITHREADINFO info{};
         info.cbSize = sizeof info;
         sink = sink + static_cast<std::uintptr_t>(GetGUIThreadInfo(GetCurrentThreadId(), &info));
       })},
      {"GetForegroundWindow", micros([&] { sink = sink + reinterpret_cast<std::uintptr_t>(GetForegroundWindow()); })},
      {"IsWindowEnabled", micros([&] { sink = sink + static_cast<std::uintptr_t>(IsWindowEnabled(chain.top)); })},
      {"window DPI context", micros([&] {
         sink = sink + reinterpret_cast<std::uintptr_t>(vorlix::hook::platform::DpiContextOf(
                           reinterpret_cast<vorlix::hook::platform::Window>(chain.top)));
       })},
      {"thread DPI context", micros([&] {
         sink = sink + reinterpret_cast<std::uintptr_t>(vorlix::hook::platform::ThreadDpiContext());
       })},
      {"PostMessageW", micros([&] { PostMessageW(chain.top, WM_MOUSEWHEEL, 0, 0); })},
  };
  std::printf("one call of each kind, us:");
  for (const auto& cost : costs) std::printf(" %s %.2f;", cost.what, cost.us);
  std::printf("\n");
}

// A mouse move: what every mouse message of every GUI thread pays, against the one call to the next
// hook that the procedure cannot avoid, in the same rounds.
void PrintNonWheelCost(const Chain& chain) {
  MOUSEHOOKSTRUCTEX record{};
  record.pt = chain.cursor;
  record.hwnd = chain.messageWindow;
  const auto lParam = reinterpret_cast<vorlix::hook::LParam>(&record);
  volatile std::intptr_t sink = 0;
  std::vector<double> moves;
  std::vector<double> nexts;
  std::vector<double> ratios;
  const std::uint64_t callsBefore = bench::windowSystemCalls;
  for (int round = 0; round < kRounds; ++round) {
    const LONGLONG start = Now();
    for (int i = 0; i < kBatch; ++i) sink = sink + vorlix::hook::MouseHookProc(HC_ACTION, WM_MOUSEMOVE, lParam);
    const LONGLONG moved = Now();
    for (int i = 0; i < kBatch; ++i) {
      sink = sink + CallNextHookEx(nullptr, HC_ACTION, WM_MOUSEMOVE, reinterpret_cast<LPARAM>(&record));
    }
    const LONGLONG nextDone = Now();
    moves.push_back(Seconds(moved - start) / kBatch);
    nexts.push_back(Seconds(nextDone - moved) / kBatch);
    ratios.push_back(moves.back() / nexts.back());
  }
  const double calls = static_cast<double>(bench::windowSystemCalls - callsBefore) / (kRounds * kBatch);
  std::printf("non-wheel message (WM_MOUSEMOVE): hook procedure %.3f us, CallNextHookEx %.3f us, ratio %.2f, "
              "window calls %.1f\n",
              Median(moves) * 1e6, Median(nexts) * 1e6, Median(ratios), calls);
}

}  // namespace

int main() {
  vorlix::hook::AttachProcess(GetCurrentProcessId());
  const Chain chain = BuildChain();
  if (chain.innermost == nullptr || WindowFromPoint(chain.cursor) != chain.innermost) {
    std::printf("bench: the window chain could not be built under the cursor point\n");
    return 1;
  }
  std::printf("Wheel decision (hook procedure, Win32 binding, real registry) vs one WindowFromPoint\n");
  std::printf("%d-deep chain, cursor over the innermost window, target the outermost; median of %d rounds of %d\n",
              kChainDepth, kRounds, kBatch);
  std::printf("%6s %12s %12s %8s %14s %14s %11s %8s\n", "rules", "decision_us", "WFP_us", "ratio", "window_calls",
              "name_compares", "list_bytes", "answers");
  bool allPosted = true;
  for (const int rules : kRuleCounts) {
    const CaseResult r = RunCase(chain, rules);
    allPosted = allPosted && r.allPosted;
    std::printf("%6d %12.2f %12.2f %8.2f %14.1f %14.1f %11lld %8s\n", rules, r.decisionMicros,
                r.windowFromPointMicros, r.ratio, r.windowCalls, r.nameComparisons,
                static_cast<long long>(r.listBytes), r.allPosted ? "same" : "CHANGED");
    std::fflush(stdout);
  }
  PrintNonWheelCost(chain);
  PrintCallCosts(chain);
  vorlix::hook::DetachProcess();
  RegDeleteTreeW(HKEY_CURRENT_USER, Wide(schema::kSettingsKey));
  DestroyWindow(chain.top);
  return allPosted ? 0 : 1;
}
