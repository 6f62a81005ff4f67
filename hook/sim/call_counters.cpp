#include "call_counters.h"

namespace vorlix::hook::sim {

std::uint64_t CallCounters::Except(Op op) const {
  std::uint64_t total = 0;
  for (std::size_t i = 0; i < kOpCount; ++i) {
    if (i != static_cast<std::size_t>(op)) total += counts_[i];
  }
  return total;
}

std::uint64_t CallCounters::ToWindowSystem() const {
  std::uint64_t total = 0;
  for (auto i = static_cast<std::size_t>(Op::callNextHook); i <= static_cast<std::size_t>(Op::callProcedure); ++i) {
    if (i != static_cast<std::size_t>(Op::readMouseRecord)) total += counts_[i];
  }
  return total;
}

}  // namespace vorlix::hook::sim
