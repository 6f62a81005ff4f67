// What Windows says about the machine types it runs, for companion_machines.h. Both functions are
// looked up at run time: IsWow64Process2 exists from Windows 10 (1511) on, GetMachineTypeAttributes
// from Windows 11 on. The queries are a seam: tests give stand-ins for what another system says.
#pragma once

#include <windows.h>

#include "companion_machines.h"
#include "system_function.h"

namespace vorlix::hook {

struct MachineQueries {
  using IsWow64Process2Fn = BOOL(WINAPI*)(HANDLE process, USHORT* processMachine, USHORT* nativeMachine);
  // MACHINE_ATTRIBUTES is a flag word; only UserEnabled counts here.
  using GetMachineTypeAttributesFn = HRESULT(WINAPI*)(USHORT machine, int* attributes);
  IsWow64Process2Fn isWow64Process2 = nullptr;
  GetMachineTypeAttributesFn getMachineTypeAttributes = nullptr;
};

inline constexpr int kMachineUserEnabled = 0x1;

// This system's own functions, null where it lacks them.
inline MachineQueries SystemMachineQueries() {
  MachineQueries queries;
  queries.isWow64Process2 = win::SystemFunction<MachineQueries::IsWow64Process2Fn>(L"kernel32.dll", "IsWow64Process2");
  queries.getMachineTypeAttributes =
      win::SystemFunction<MachineQueries::GetMachineTypeAttributesFn>(L"kernel32.dll", "GetMachineTypeAttributes");
  return queries;
}

// A function that is missing or fails says nothing: the decision then goes by what the system's
// version implies (CompanionsToStart).
inline SystemMachines AskSystem(const MachineQueries& queries) {
  SystemMachines system;
  USHORT process = 0, native = 0;
  if (queries.isWow64Process2 != nullptr && queries.isWow64Process2(GetCurrentProcess(), &process, &native) &&
      native != 0) {
    system.native = static_cast<Machine>(native);
  }
  const auto runs = [&queries](Machine machine) -> MachineRuns {
    int attributes = 0;
    if (queries.getMachineTypeAttributes == nullptr ||
        FAILED(queries.getMachineTypeAttributes(static_cast<USHORT>(machine), &attributes))) {
      return std::nullopt;
    }
    return (attributes & kMachineUserEnabled) != 0;
  };
  system.x64 = runs(Machine::kX64);
  system.x86 = runs(Machine::kX86);
  return system;
}

}  // namespace vorlix::hook
