// The hook procedure's cost on the simulated desktop: for a mouse move (every mouse message of every
// GUI thread pays it) and for a wheel turn over a 10-deep window chain whose only scrollable window
// is the top one, so that the target search walks the whole chain with 10, 100 or 1000 class rules.
// The counters give the simulated window-system calls, lock entries and name comparisons per turn.
#include <benchmark/benchmark.h>

#include <string>

#include "library_entry.h"
#include "settings_schema.h"
#include "simulated_desktop.h"

namespace {

using vorlix::hook::platform::Window;
using vorlix::hook::sim::Op;
using vorlix::hook::sim::SimulatedDesktop;
namespace platform = vorlix::hook::platform;
namespace schema = vorlix::schema;
namespace sim = vorlix::hook::sim;

constexpr int kChainDepth = 10;
constexpr std::int16_t kNotch = 120;

// Rules of every kind, none naming a window of the chain: each list is searched to its end.
void AddRules(SimulatedDesktop& desk, int count) {
  using namespace schema;
  const std::uint32_t kinds[] = {SWC_ALWAYS, SWC_NEVER, SWC_IFSCROLLBAR | SWC_TRANSLATE,
                                 SWC_IFSCROLLBAR | SWC_FOCUS, SWC_IFSCROLLBAR | SWC_NOFOCUS};
  for (int i = 0; i < count; ++i) {
    const std::string name = "RuleClass" + std::to_string(i);
    desk.registry.AddRule(std::u16string(name.begin(), name.end()), kinds[i % std::size(kinds)]);
  }
}

struct Chain {
  Window messageWindow;
  Window deepest;
};

Chain BuildChain(SimulatedDesktop& desk) {
  Window w = desk.windows.Create({.className = u"Frame", .style = platform::kWsVScroll});
  const Window messageWindow = desk.windows.Create({.className = u"Edit", .parent = w});
  for (int depth = 1; depth < kChainDepth; ++depth) {
    const std::u16string level = u"Level" + std::u16string(1, static_cast<char16_t>(u'0' + depth));
    w = desk.windows.Create({.className = level, .parent = w});
  }
  // The user works in the chain's window, so the focus may follow the wheel there.
  desk.input.Click(messageWindow);
  return {messageWindow, w};
}

sim::HookRecord WheelRecord(Window messageWindow) {
  sim::HookRecord record;
  record.pt = {640, 512};
  record.window = messageWindow;
  record.mouseData = static_cast<std::uint32_t>(kNotch) << 16;
  return record;
}

void BM_MouseMove(benchmark::State& state) {
  SimulatedDesktop desk;
  AddRules(desk, 100);
  const Chain chain = BuildChain(desk);
  desk.windows.underCursor = chain.deepest;
  vorlix::hook::AttachProcess(desk.processes.processId);
  const sim::HookRecord record = WheelRecord(chain.messageWindow);
  const auto lParam = reinterpret_cast<vorlix::hook::LParam>(&record);
  for (auto _ : state) {
    benchmark::DoNotOptimize(vorlix::hook::MouseHookProc(platform::kHcAction, platform::kWmMouseMove, lParam));
  }
  state.counters["window_system_calls"] =
      benchmark::Counter(static_cast<double>(desk.calls.ToWindowSystem()), benchmark::Counter::kAvgIterations);
  vorlix::hook::DetachProcess();
}
BENCHMARK(BM_MouseMove);

void BM_WheelTurn(benchmark::State& state) {
  SimulatedDesktop desk;
  AddRules(desk, static_cast<int>(state.range(0)));
  const Chain chain = BuildChain(desk);
  desk.windows.underCursor = chain.deepest;
  vorlix::hook::AttachProcess(desk.processes.processId);
  const sim::HookRecord record = WheelRecord(chain.messageWindow);
  const auto lParam = reinterpret_cast<vorlix::hook::LParam>(&record);
  // The first turn loads the settings and moves the focus; the loop measures the turns after it.
  vorlix::hook::MouseHookProc(platform::kHcAction, platform::kWmMouseWheel, lParam);
  desk.ResetObservations();
  for (auto _ : state) {
    benchmark::DoNotOptimize(vorlix::hook::MouseHookProc(platform::kHcAction, platform::kWmMouseWheel, lParam));
    desk.log.Clear();  // one post per turn; keeps the log from growing
  }
  const auto perTurn = [&](std::uint64_t total) {
    return benchmark::Counter(static_cast<double>(total), benchmark::Counter::kAvgIterations);
  };
  state.counters["window_system_calls"] = perTurn(desk.calls.ToWindowSystem());
  state.counters["class_name_reads"] = perTurn(desk.calls.Of(Op::classNameOf));
  state.counters["name_compares"] = perTurn(desk.calls.Of(Op::equalNoCase));
  state.counters["lock_enters"] = perTurn(desk.locks.Enters());
  vorlix::hook::DetachProcess();
}
BENCHMARK(BM_WheelTurn)->Arg(10)->Arg(100)->Arg(1000);

}  // namespace
