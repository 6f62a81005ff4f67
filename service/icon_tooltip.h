// What the notification-area icon's tooltip says: "Vorlix" and the service's state, naming the
// kinds of program it serves as the configuration program's status line does.
#pragma once

#include <string>
#include <vector>

#include "companion_machines.h"

namespace vorlix::service {

// Which companions run beside a service of machine type `role`, against those it would start on
// this system.
struct ServedPrograms {
  hook::Machine role;
  bool x64Companion;
  bool x86Companion;
  bool allCompanions;  // every companion the system can run has started
};

ServedPrograms ServedBy(hook::Machine role, const std::vector<hook::CompanionKind>& wanted,
                        const std::vector<hook::CompanionKind>& started);

std::wstring IconTooltip(const ServedPrograms& served, bool paused);

}  // namespace vorlix::service
