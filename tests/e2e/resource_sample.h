// What the wheel soak measures of the fixture process, and how it tells a leak from noise.
#pragma once

#include <windows.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace vorlix::e2e {

enum Figure { kHandles, kUserObjects, kGdiObjects, kPrivateBytes, kFigureCount };

// One figure of one sample; empty when the system cannot tell it. The note says why not, or where
// the figure came from when the first call for it is not implemented and a second source gave it.
struct Reading {
  std::optional<unsigned long long> value;
  std::string note;
};

struct ResourceSample {
  int turn = 0;
  std::array<Reading, kFigureCount> figures;
};

ResourceSample SampleProcess(HANDLE process, int turn);

// The samples as a table, one line per sample, and the notes of the last sample.
std::vector<std::string> DescribeSamples(const std::vector<ResourceSample>& samples);

// Each figure that grew after the warm-up beyond what its kind of figure may wobble, as a
// sentence; empty when nothing grew. The first sample is the one taken at the end of the warm-up.
std::vector<std::string> GrowthFaults(const std::vector<ResourceSample>& afterWarmUp);

}  // namespace vorlix::e2e
