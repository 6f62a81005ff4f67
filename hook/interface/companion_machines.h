// Which companions a wheel service starts beside itself. Windows loads a hook library only into
// programs of its own machine type, so each kind of program needs a service of its kind: a 64-bit
// installation carries the x86 one, an ARM64 installation the x64 and x86 ones, each in a folder of
// its own, and the service the user starts runs those the system can run. Portable: the system's
// answers come in as values (machine_queries.h asks Windows for them).
#pragma once

#include <optional>
#include <vector>

#include "hook_exports.h"

namespace vorlix::hook {

using exports::Machine;

struct CompanionKind {
  Machine machine;
  const wchar_t* folder;  // beside the service's own program
  // The companion's own quit event: this prefix and the decimal id of the service that started
  // it. Each kind has its own, so that the configuration program tells which of them runs.
  const wchar_t* quitEventPrefix;
  // The event by which the companion says its hook is in: this prefix and the same id. The
  // service that started it creates it, and installs its own hook only after this one is set.
  const wchar_t* hookedEventPrefix;
};

inline constexpr CompanionKind kX86Companion{Machine::kX86, exports::kCompanionFolder,
                                             exports::kCompanionQuitEventPrefix,
                                             L"Vorlix_ev_companion_hooked_2df4926f-e61a-11d3-b29c-00e0291d2688_"};
inline constexpr CompanionKind kX64Companion{
    Machine::kX64, L"x64", L"Vorlix_ev_companion64_quit_2df4926f-e61a-11d3-b29c-00e0291d2688_",
    L"Vorlix_ev_companion64_hooked_2df4926f-e61a-11d3-b29c-00e0291d2688_"};

// What the system says about one machine type: whether its user-mode programs run
// (GetMachineTypeAttributes); empty when the system cannot say (before Windows 11).
using MachineRuns = std::optional<bool>;

struct SystemMachines {
  // The machine the system itself runs on (IsWow64Process2); empty when the system cannot say.
  std::optional<Machine> native;
  MachineRuns x64;
  MachineRuns x86;
};

// The kind a companion of this machine type is (its folder and quit event).
inline constexpr const CompanionKind& CompanionKindOf(Machine machine) {
  return machine == Machine::kX64 ? kX64Companion : kX86Companion;
}

// The companions an installation of role's machine type carries, whether or not they can run.
inline std::vector<CompanionKind> CompanionsCarried(Machine role) {
  switch (role) {
    case Machine::kArm64: return {kX64Companion, kX86Companion};
    case Machine::kX64: return {kX86Companion};
    case Machine::kX86: break;
  }
  return {};
}

// The companions that a service of role's machine type starts on this system, in that order.
// A 64-bit x64 service starts its x86 one without asking: every 64-bit Windows it runs on runs
// x86 programs. An ARM64 one asks: Windows 11 on ARM runs x64 and x86 programs, Windows 10 on ARM
// (which cannot say, and whose native machine is ARM64) x86 ones only.
inline std::vector<CompanionKind> CompanionsToStart(Machine role, const SystemMachines& system) {
  std::vector<CompanionKind> chosen;
  for (const CompanionKind& kind : CompanionsCarried(role)) {
    if (role != Machine::kArm64) {
      chosen.push_back(kind);
      continue;
    }
    const Machine native = system.native.value_or(role);
    const MachineRuns said = kind.machine == Machine::kX64 ? system.x64 : system.x86;
    const bool runsWithoutSaying = kind.machine == Machine::kX86 ? native != Machine::kX86 : native == Machine::kX64;
    if (said.value_or(runsWithoutSaying)) chosen.push_back(kind);
  }
  return chosen;
}

// The machine types whose hooks a service of role's machine type and the companions it starts
// install, in the order they install them: the companions one after another, each hook in before
// the next companion starts, and the service's own last. The system puts each new hook at the
// head of the chain, so the service's own hook is the first one called for every program: for a
// program of its machine type it runs inside that program, and the turn is served there, whatever
// the system does with the next hook that a hook run on another process's thread calls on.
inline std::vector<Machine> HookInstallationOrder(Machine role, const SystemMachines& system) {
  std::vector<Machine> order;
  for (const CompanionKind& kind : CompanionsToStart(role, system)) order.push_back(kind.machine);
  order.push_back(role);
  return order;
}

// Which kinds of program an ARM64 installation serves, as the status line and the notification
// icon's tooltip name them: its own, and those of the companions that run; "only" when a companion
// that the system could run is missing.
enum class Arm64Served { kArm64X64X86, kArm64X86, kArm64, kArm64X64Only, kArm64X86Only, kArm64Only };

inline Arm64Served Arm64ServedBy(bool x64Runs, bool x86Runs, bool allRun) {
  struct Row {
    bool x64;
    bool x86;
    bool all;
    Arm64Served served;
  };
  constexpr Row kRows[] = {
      {true, true, true, Arm64Served::kArm64X64X86},
      {false, true, true, Arm64Served::kArm64X86},
      {false, false, true, Arm64Served::kArm64},
      {true, false, false, Arm64Served::kArm64X64Only},
      {false, true, false, Arm64Served::kArm64X86Only},
      {false, false, false, Arm64Served::kArm64Only},
  };
  for (const Row& row : kRows) {
    if (row.x64 == x64Runs && row.x86 == x86Runs && row.all == allRun) return row.served;
  }
  // x64 without x86 on a system that runs both has no "only" of its own.
  return Arm64Served::kArm64X64Only;
}

}  // namespace vorlix::hook
