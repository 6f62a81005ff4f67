// Hooks of two machine types in one chain: whichever way the system runs the hook that a hook of
// the other type calls on from its installer's thread, a program of the service's own type is
// served when the services install their hooks in the order they do.
#include <cstdint>
#include <vector>

#include "companion_machines.h"
#include "hook_test_fixture.h"

namespace vorlix::hook::test {
namespace {

using platform::kWsVScroll;
using sim::InstalledHook;
using sim::NextHookReading;
using ServiceMachine = exports::Machine;

constexpr std::uint32_t kServiceProcess = 900;
constexpr std::uint32_t kServiceThread = 901;

struct Installer {
  sim::Machine machine;
  std::uint32_t process;
  std::uint32_t thread;
};
constexpr Installer kX64Service{sim::Machine::x64, kServiceProcess, kServiceThread};
constexpr Installer kX86Companion{sim::Machine::x86, 910, 911};
constexpr Installer kArm64Service{sim::Machine::arm64, kServiceProcess, kServiceThread};
constexpr Installer kX64Companion{sim::Machine::x64, 920, 921};

sim::Machine SimMachine(ServiceMachine machine) {
  switch (machine) {
    case ServiceMachine::kX86: return sim::Machine::x86;
    case ServiceMachine::kArm64: return sim::Machine::arm64;
    case ServiceMachine::kX64: break;
  }
  return sim::Machine::x64;
}

const char* ReadingName(NextHookReading reading) {
  return reading == NextHookReading::inTheProgram ? "next hook in the program" : "next hook on its installer";
}

// A program of each machine type with a scrollable pane whose text lies under the cursor: a turn
// the library serves there is posted to the pane, which the system would not have given it.
class HookChainTest : public HookTest {
 protected:
  HookChainTest() {
    UseSettingsKey();
    desk.wheel.routing = sim::WheelRouting::pointer;
  }

  // The pane's text of a program of that machine type, in a process of its own.
  Window ProgramText(sim::Machine machine, std::uint32_t process) {
    desk.hooks.machines.emplace_back(process, machine);
    const auto inProgram = [&](NewWindow window) {
      window.processId = process;
      window.threadId = process + 1;
      return desk.windows.Create(window);
    };
    const Window frame = inProgram({.className = u"ProgramFrame"});
    const Window pane = inProgram({.className = u"ProgramPane", .parent = frame, .style = kWsVScroll});
    panes_.push_back(pane);
    return inProgram({.className = u"ProgramText", .parent = pane});
  }

  // The hooks, installed in this order (each at the head of the chain).
  void InstallInOrder(const std::vector<Installer>& installers) {
    for (const Installer& installer : installers) {
      desk.hooks.Install(InstalledHook{installer.machine, installer.process, installer.thread});
    }
  }

  // The order the service and its companions install their hooks in, for a service of `role`.
  void InstallAsTheServicesDo(ServiceMachine role, const SystemMachines& system,
                              const std::vector<Installer>& installers) {
    std::vector<Installer> order;
    for (const ServiceMachine machine : HookInstallationOrder(role, system)) {
      for (const Installer& installer : installers) {
        if (installer.machine == SimMachine(machine)) order.push_back(installer);
      }
    }
    ASSERT_EQ(installers.size(), order.size());
    InstallInOrder(order);
  }

  // Whether a turn over the text was served: posted to its pane and taken from the text.
  bool Served(Window text) {
    desk.windows.underCursor = text;
    desk.ResetObservations();
    const sim::ChainTurn turn = desk.hooks.Turn(120);
    const auto posts = desk.log.Posts();
    return turn.result != 0 && posts.size() == 1 && posts.front().window == desk.windows.Find(text)->parent;
  }

  std::vector<Window> panes_;
};

constexpr NextHookReading kReadings[] = {NextHookReading::inTheProgram, NextHookReading::onItsInstaller};

// The 64-bit service's hook goes in last, at the head: a 64-bit program runs it itself, and only
// then the companion's, on the companion's thread, where the library stays out of the way. A
// 32-bit program's turn reaches its own library only when the system runs the hook after the
// service's in the program.
TEST_F(HookChainTest, TheServicesOrderServesTheirOwnMachineTypeUnderEitherReading) {
  const Window program64 = ProgramText(sim::Machine::x64, 1000);
  const Window program32 = ProgramText(sim::Machine::x86, 3000);
  InstallAsTheServicesDo(ServiceMachine::kX64, {}, {kX64Service, kX86Companion});
  ASSERT_EQ(sim::Machine::x64, desk.hooks.hooks().front().machine) << "the service's hook at the head";
  for (const NextHookReading reading : kReadings) {
    SCOPED_TRACE(ReadingName(reading));
    desk.hooks.reading = reading;
    EXPECT_TRUE(Served(program64)) << "a 64-bit program";
    EXPECT_EQ(reading == NextHookReading::inTheProgram, Served(program32)) << "a 32-bit program";
  }
}

// The head is run in the 64-bit program, then the companion's hook on the companion's thread: the
// library there neither acts nor holds the turn back.
TEST_F(HookChainTest, TheCompanionsHookRunsOnItsThreadForASixtyFourBitProgram) {
  const Window program64 = ProgramText(sim::Machine::x64, 1000);
  InstallAsTheServicesDo(ServiceMachine::kX64, {}, {kX64Service, kX86Companion});
  desk.windows.underCursor = program64;
  const sim::ChainTurn turn = desk.hooks.Turn(120);
  ASSERT_EQ(2u, turn.runs.size());
  EXPECT_EQ(1000u, turn.runs[0].process);
  EXPECT_EQ(kX86Companion.process, turn.runs[1].process);
  EXPECT_EQ(kX86Companion.thread, turn.runs[1].thread);
  EXPECT_EQ(1u, desk.log.Posts().size()) << "posted once, by the program's own library";
  EXPECT_EQ(1000u, desk.processes.processId) << "the library is back in the program";
}

// Installed the other way round, the companion's hook at the head, a 64-bit program's turn goes
// first to the companion's thread, and when the system runs the next hook on the service's
// thread, no library ever acts inside the program.
TEST_F(HookChainTest, TheCompanionAtTheHeadLeavesSixtyFourBitProgramsUnservedWhenTheNextHookRunsOnItsInstaller) {
  const Window program64 = ProgramText(sim::Machine::x64, 1000);
  const Window program32 = ProgramText(sim::Machine::x86, 3000);
  InstallInOrder({kX64Service, kX86Companion});
  const struct {
    NextHookReading reading;
    bool served64;
  } cases[] = {{NextHookReading::inTheProgram, true}, {NextHookReading::onItsInstaller, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(ReadingName(c.reading));
    desk.hooks.reading = c.reading;
    EXPECT_EQ(c.served64, Served(program64)) << "a 64-bit program";
    EXPECT_TRUE(Served(program32)) << "a 32-bit program";
  }
}

// An ARM64 service on Windows 11 starts its x64 and x86 companions, each hook in before the next,
// and its own last: ARM64 programs are served under either reading, the emulated ones when the
// system runs the later hooks in the program.
TEST_F(HookChainTest, AnArm64ServicesOrderServesArm64ProgramsUnderEitherReading) {
  const Window programArm64 = ProgramText(sim::Machine::arm64, 1000);
  const Window programX64 = ProgramText(sim::Machine::x64, 3000);
  const Window programX86 = ProgramText(sim::Machine::x86, 5000);
  const SystemMachines windows11{ServiceMachine::kArm64, true, true};
  InstallAsTheServicesDo(ServiceMachine::kArm64, windows11, {kArm64Service, kX64Companion, kX86Companion});
  for (const NextHookReading reading : kReadings) {
    SCOPED_TRACE(ReadingName(reading));
    desk.hooks.reading = reading;
    const bool laterHooksInTheProgram = reading == NextHookReading::inTheProgram;
    EXPECT_TRUE(Served(programArm64)) << "an ARM64 program";
    EXPECT_EQ(laterHooksInTheProgram, Served(programX64)) << "an x64 program";
    EXPECT_EQ(laterHooksInTheProgram, Served(programX86)) << "an x86 program";
  }
}

// A program that takes no hook library (an elevated one) has every hook run on its installer's
// thread: nothing is served, and the turn goes on as the system delivers it.
TEST_F(HookChainTest, AProgramWithoutHookLibrariesIsLeftToTheSystem) {
  const Window elevated = ProgramText(sim::Machine::x64, 1000);
  desk.processes.integrities.emplace_back(1000, sim::Integrity::high);
  InstallAsTheServicesDo(ServiceMachine::kX64, {}, {kX64Service, kX86Companion});
  desk.windows.underCursor = elevated;
  const sim::ChainTurn turn = desk.hooks.Turn(120);
  EXPECT_EQ(0, turn.result);
  EXPECT_TRUE(desk.log.Posts().empty());
  ASSERT_EQ(2u, turn.runs.size());
  EXPECT_EQ(kServiceProcess, turn.runs[0].process);
  EXPECT_EQ(kX86Companion.process, turn.runs[1].process);
}

}  // namespace
}  // namespace vorlix::hook::test
