// The desktop's chain of mouse hooks when hook libraries of more than one machine type are
// installed (a 64-bit service and its 32-bit companion): each new hook goes to the head of the
// chain, a hook runs inside a program only when its library is of the program's machine type (and
// the program takes hook libraries at all), and otherwise on the thread that installed it. Where a
// hook that CallNextHookEx reaches from such an installer's thread runs is not documented: both
// readings are modelled.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform.h"

namespace vorlix::hook::sim {

class SimulatedDesktop;

// The machine type of a program, and of the hook library that can be loaded into it.
enum class Machine { x64, x86, arm64 };

// Where CallNextHookEx, called by a hook that runs on its installer's thread for a program of
// another machine type, runs the next hook.
enum class NextHookReading {
  inTheProgram,      // as if the program had called it: inside the program when the machine fits
  onItsInstaller,    // on the next hook's own installer's thread, wherever the machine fits
};

struct InstalledHook {
  Machine machine = Machine::x64;
  std::uint32_t installerProcess = 0;
  std::uint32_t installerThread = 0;
};

// One call of a hook procedure during a turn.
struct HookRun {
  std::size_t hook = 0;  // its place in the chain, 0 the head
  std::uint32_t process = 0;
  std::uint32_t thread = 0;
};

struct ChainTurn {
  platform::Window messageWindow = platform::kNoWindow;
  LResult result = 0;  // 0: the message window gets the turn
  std::vector<HookRun> runs;
};

class HookChain {
 public:
  explicit HookChain(SimulatedDesktop& desk) : desk_(desk) {}
  HookChain(const HookChain&) = delete;
  HookChain& operator=(const HookChain&) = delete;

  // ---- Scenario input
  NextHookReading reading = NextHookReading::inTheProgram;
  // The machine type of each process by id; unlisted processes are x64.
  std::vector<std::pair<std::uint32_t, Machine>> machines;
  Machine MachineOf(std::uint32_t process) const;
  // SetWindowsHookEx for a global WH_MOUSE hook: at the head of the chain.
  void Install(const InstalledHook& hook);
  const std::vector<InstalledHook>& hooks() const { return hooks_; }

  // ---- Turns of the wheel
  // A wheel turn delivered to the window the routing picks (WheelDelivery::RoutedWindow), through
  // the chain from its head. Afterwards the library is attached to the receiving program again.
  ChainTurn Turn(std::int16_t delta, platform::Point pt = {10, 20});
  // CallNextHookEx while a turn runs through the chain: the next hook, or past the last one what
  // WheelDelivery::nextHookResult says. Empty when no turn runs through the chain.
  std::optional<LResult> CallNext(int code, WParam wParam, LParam lParam);

 private:
  struct Place {
    std::uint32_t process = 0;
    std::uint32_t thread = 0;
    bool inProgram = false;
  };
  Place PlaceOf(const InstalledHook& hook, bool fromProgram) const;
  LResult Run(std::size_t index, bool fromProgram, int code, WParam wParam, LParam lParam);
  void EnterProcess(std::uint32_t process, std::uint32_t thread, std::uint32_t installer);

  SimulatedDesktop& desk_;
  std::vector<InstalledHook> hooks_;
  // While a turn runs: the program it was delivered to, the next hook's place, where the current
  // hook runs, and the runs so far.
  bool running_ = false;
  std::uint32_t program_ = 0;
  std::uint32_t programThread_ = 0;
  std::size_t next_ = 0;
  bool currentInProgram_ = false;
  std::vector<HookRun> runs_;
};

}  // namespace vorlix::hook::sim
