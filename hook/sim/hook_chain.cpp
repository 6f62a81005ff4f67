#include "hook_chain.h"

#include "library_entry.h"
#include "simulated_desktop.h"

namespace vorlix::hook::sim {

namespace {

constexpr int kWheelShift = 16;

}  // namespace

Machine HookChain::MachineOf(std::uint32_t process) const {
  for (const auto& [id, machine] : machines) {
    if (id == process) return machine;
  }
  return Machine::x64;
}

void HookChain::Install(const InstalledHook& hook) { hooks_.insert(hooks_.begin(), hook); }

ChainTurn HookChain::Turn(std::int16_t delta, platform::Point pt) {
  ChainTurn turn;
  turn.messageWindow = desk_.wheel.RoutedWindow();
  const WindowState* receiver = desk_.windows.Find(turn.messageWindow);
  if (receiver == nullptr) return turn;
  desk_.input.lastInputProcess = receiver->processId;
  HookRecord record;
  record.pt = pt;
  record.window = turn.messageWindow;
  record.mouseData = static_cast<std::uint32_t>(static_cast<std::uint16_t>(delta)) << kWheelShift;

  running_ = true;
  program_ = receiver->processId;
  programThread_ = receiver->threadId;
  runs_.clear();
  turn.result = Run(0, true, platform::kHcAction, platform::kWmMouseWheel, reinterpret_cast<LParam>(&record));
  running_ = false;
  turn.runs = runs_;
  EnterProcess(program_, programThread_, desk_.processes.installerProcessId);
  return turn;
}

std::optional<LResult> HookChain::CallNext(int code, WParam wParam, LParam lParam) {
  if (!running_) return std::nullopt;
  return Run(next_, currentInProgram_, code, wParam, lParam);
}

// "fromProgram": the call comes from the program the turn was delivered to (the system's own call
// of the head, or CallNextHookEx in a hook that runs there).
HookChain::Place HookChain::PlaceOf(const InstalledHook& hook, bool fromProgram) const {
  const bool loads = hook.machine == MachineOf(program_) && desk_.processes.TakesHookLibrary(program_);
  if ((fromProgram || reading == NextHookReading::inTheProgram) && loads) return {program_, programThread_, true};
  return {hook.installerProcess, hook.installerThread, false};
}

LResult HookChain::Run(std::size_t index, bool fromProgram, int code, WParam wParam, LParam lParam) {
  if (index >= hooks_.size()) return desk_.wheel.nextHookResult;
  const InstalledHook& hook = hooks_[index];
  const Place place = PlaceOf(hook, fromProgram);
  runs_.push_back({index, place.process, place.thread});
  // The caller's place, where the call returns to.
  const std::uint32_t callerProcess = desk_.processes.processId;
  const std::uint32_t callerThread = desk_.processes.threadId;
  const std::uint32_t callerInstaller = desk_.processes.installerProcessId;
  const std::size_t callerNext = next_;
  const bool callerInProgram = currentInProgram_;

  EnterProcess(place.process, place.thread, hook.installerProcess);
  next_ = index + 1;
  currentInProgram_ = place.inProgram;
  const LResult result = MouseHookProc(code, wParam, lParam);

  next_ = callerNext;
  currentInProgram_ = callerInProgram;
  EnterProcess(callerProcess, callerThread, callerInstaller);
  return result;
}

// One library stands for the library of every machine type: each hook's call has it attached to
// the process the call runs in, knowing that hook's installer.
void HookChain::EnterProcess(std::uint32_t process, std::uint32_t thread, std::uint32_t installer) {
  Processes& processes = desk_.processes;
  processes.installerProcessId = installer;
  if (process != processes.processId) {
    DetachProcess();
    processes.processId = process;
    AttachProcess(process);
  }
  processes.threadId = thread;
}

}  // namespace vorlix::hook::sim
