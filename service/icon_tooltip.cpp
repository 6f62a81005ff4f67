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

const wchar_t* Arm64Text(hook::Arm64Served served) {
  switch (served) {
    case hook::Arm64Served::kArm64X64X86: return L"Running for ARM64, x64 and x86 programs";
    case hook::Arm64Served::kArm64X86: return L"Running for ARM64 and x86 programs";
    case hook::Arm64Served::kArm64: return L"Running for ARM64 programs";
    case hook::Arm64Served::kArm64X64Only: return L"Running for ARM64 and x64 programs only";
    case hook::Arm64Served::kArm64X86Only: return L"Running for ARM64 and x86 programs only";
    case hook::Arm64Served::kArm64Only: break;
  }
  return L"Running for ARM64 programs only";
}

const wchar_t* RunningText(const ServedPrograms& served) {
  if (served.role != Machine::kArm64) {
    return served.allCompanions ? L"Running" : L"Running for 64-bit programs only";
  }
  return Arm64Text(hook::Arm64ServedBy(served.x64Companion, served.x86Companion, served.allCompanions));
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
