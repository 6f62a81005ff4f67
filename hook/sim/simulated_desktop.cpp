#include "simulated_desktop.h"

#include <cstdlib>
#include <stdexcept>

namespace vorlix::hook::sim {

namespace {

// Set by the constructor and cleared by the destructor; the free window procedures below reach
// their desktop through it.
SimulatedDesktop* current = nullptr;

}  // namespace

SimulatedDesktop::SimulatedDesktop() {
  if (current != nullptr) throw std::logic_error("one simulated desktop at a time");
  current = this;
}

SimulatedDesktop::~SimulatedDesktop() { current = nullptr; }

SimulatedDesktop& SimulatedDesktop::Current() {
  if (current == nullptr) std::abort();  // the platform layer was called without a desktop
  return *current;
}

void SimulatedDesktop::ResetObservations() {
  log.Clear();
  calls.Reset();
  locks.ResetCounts();
}

}  // namespace vorlix::hook::sim
