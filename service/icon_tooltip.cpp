#include "icon_tooltip.h"

namespace vorlix::service {
namespace {

using hook::Machine;

constexpr const wchar_t* kTitle = L"Vorlix\n";

bool Includes(const std::vector<hook::CompanionKind>& kinds, Machine machine) {
  for (const hook::CompanionKind& kind : kinds) {
    if (kind.machine == machine) return true;
  }
  return false;
}

struct Arm64State {
  bool x64;
  bool x86;
  bool all;
  const wchar_t* text;
};
constexpr Arm64State kArm64States[] = {
    {true, true, true, L"Running for ARM64, x64 and x86 programs"},
    {false, true, true, L"Running for ARM64 and x86 programs"},
    {false, false, true, L"Running for ARM64 programs"},
    {true, false, false, L"Running for ARM64 and x64 programs only"},
    {false, true, false, L"Running for ARM64 and x86 programs only"},
    {false, false, false, L"Running for ARM64 programs only"},
};

const wchar_t* RunningText(const ServedPrograms& served) {
  if (served.role != Machine::kArm64) {
    return served.allCompanions ? L"Running" : L"Running for 64-bit programs only";
  }
  for (const Arm64State& state : kArm64States) {
    if (state.x64 == served.x64Companion && state.x86 == served.x86Companion && state.all == served.allCompanions) {
      return state.text;
    }
  }
  // x64 without x86 on a system that runs both has no "only" of its own.
  return L"Running for ARM64 and x64 programs only";
}

}  // namespace

ServedPrograms ServedBy(Machine role, const std::vector<hook::CompanionKind>& wanted,
                        const std::vector<hook::CompanionKind>& started) {
  return ServedPrograms{role, Includes(started, Machine::kX64), Includes(started, Machine::kX86),
                        started.size() >= wanted.size()};
}

std::wstring IconTooltip(const ServedPrograms& served, bool paused) {
  return std::wstring(kTitle) + (paused ? L"Paused" : RunningText(served));
}

}  // namespace vorlix::service
