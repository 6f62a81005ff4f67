#include "resource_sample.h"

#include <psapi.h>

#include <algorithm>
#include <cstdio>

namespace vorlix::e2e {
namespace {

// Objects a program holds are counted exactly and do not wobble: after the warm-up the fixture
// only logs and repaints, so its counts may rise only by what the system creates once on first
// use somewhere late (a cached brush, a thread's message queue object). A leak of one object per
// turn in just one of the soak's cases adds well over a thousand by the end, and over a hundred
// between two samples, so a small allowance cannot hide it.
constexpr unsigned long long kCountAllowance = 16;

// Private bytes move with the heap: it grows in blocks, keeps freed blocks for reuse and trims
// them when it likes, so one sample may stand a few pages above or below the next without any
// leak. A leak climbs instead: it raises every later sample and rises from sample to sample. So a
// rise counts only when it is still there in the lowest of the last few samples (a wobble at the
// end does not count), and a rise in every single interval counts as a climb once it is more than
// a heap block or two. A leak of 128 bytes per turn, some 560 KiB over the 4,500 turns after the
// warm-up, fails the first; one of 32 bytes per turn, some 16 KiB per interval, fails the second.
// (Under Wine, where the figure is PagefileUsage, it stood flat to the page in clean runs here,
// and 64 bytes leaked in two turns of three climbed about 25 KiB an interval.)
constexpr unsigned long long kPrivateBytesAllowance = 512 * 1024;
constexpr unsigned long long kSteadyClimbAllowance = 64 * 1024;
constexpr std::size_t kSettledSamples = 3;

struct FigureInfo {
  const char* name;
  const char* unit;
  unsigned long long divisor;  // for printing only
};

constexpr std::array<FigureInfo, kFigureCount> kFigures{{
    {"handles", "", 1},
    {"user objects", "", 1},
    {"GDI objects", "", 1},
    {"private bytes", " KiB", 1024},
}};

Reading Measured(unsigned long long value, std::string note = {}) { return Reading{value, std::move(note)}; }
Reading NotMeasured(std::string why) { return Reading{std::nullopt, std::move(why)}; }

std::string ErrorText(const char* call, const char* result, DWORD error) {
  return std::string(call) + " " + result + " (error " + std::to_string(error) + ")";
}

// The system's list of every open handle, as NtQuerySystemInformation gives it for
// SystemExtendedHandleInformation; only the owner of each entry matters here.
constexpr ULONG kSystemExtendedHandleInformation = 64;
constexpr LONG kStatusInfoLengthMismatch = static_cast<LONG>(0xC0000004);

struct SystemHandleEntry {
  void* object;
  ULONG_PTR ownerProcessId;
  ULONG_PTR handleValue;
  ULONG grantedAccess;
  USHORT creatorBackTraceIndex;
  USHORT objectTypeIndex;
  ULONG attributes;
  ULONG reserved;
};

struct SystemHandleList {
  ULONG_PTR count;
  ULONG_PTR reserved;
  SystemHandleEntry entries[1];
};

using QuerySystemInformationFn = LONG(WINAPI*)(ULONG, void*, ULONG, ULONG*);

// The process's entries in the system handle list: the same count as GetProcessHandleCount's,
// from a call that is implemented where that one is a stub.
std::optional<unsigned long long> HandlesInSystemList(HANDLE process) {
  const auto query = reinterpret_cast<QuerySystemInformationFn>(
      reinterpret_cast<void (*)()>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "NtQuerySystemInformation")));
  if (query == nullptr) return std::nullopt;
  std::vector<ULONG_PTR> buffer(4096);
  for (int attempt = 0; attempt < 8; ++attempt) {
    ULONG needed = 0;
    const ULONG size = static_cast<ULONG>(buffer.size() * sizeof(ULONG_PTR));
    const LONG status = query(kSystemExtendedHandleInformation, buffer.data(), size, &needed);
    if (status == kStatusInfoLengthMismatch) {
      // Handles come and go between two calls: room for more than asked.
      buffer.resize(2 * (std::max<std::size_t>(needed, size) / sizeof(ULONG_PTR)));
      continue;
    }
    if (status != 0) return std::nullopt;
    const auto* list = reinterpret_cast<const SystemHandleList*>(buffer.data());
    const DWORD owner = GetProcessId(process);
    unsigned long long count = 0;
    for (ULONG_PTR i = 0; i < list->count; ++i) count += list->entries[i].ownerProcessId == owner ? 1 : 0;
    return count;
  }
  return std::nullopt;
}

Reading HandleCount(HANDLE process) {
  DWORD count = 0;
  SetLastError(0);
  const bool answered = GetProcessHandleCount(process, &count);
  // A running process holds at least its standard handles and its log file: 0 is a stub's answer.
  if (answered && count != 0) return Measured(count);
  const std::string why = ErrorText("GetProcessHandleCount", answered ? "returns 0" : "fails", GetLastError());
  if (const auto listed = HandlesInSystemList(process)) {
    return Measured(*listed, why + "; counted in the system handle list instead");
  }
  return NotMeasured(why + ", and the system handle list cannot be read");
}

// A process with windows on the screen owns user objects (the windows) and GDI objects (their
// device contexts): 0 means the call is not implemented, not that nothing is held.
Reading GuiResources(HANDLE process, DWORD kind, const char* call) {
  SetLastError(0);
  const DWORD count = GetGuiResources(process, kind);
  if (count == 0) return NotMeasured(ErrorText(call, "returns 0", GetLastError()));
  return Measured(count);
}

Reading PrivateBytes(HANDLE process) {
  PROCESS_MEMORY_COUNTERS_EX counters{};
  counters.cb = sizeof counters;
  SetLastError(0);
  if (!GetProcessMemoryInfo(process, reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters), sizeof counters)) {
    return NotMeasured(ErrorText("GetProcessMemoryInfo", "fails", GetLastError()));
  }
  if (counters.PrivateUsage != 0) return Measured(counters.PrivateUsage);
  // Both are the process's commit charge; some systems fill only the older field.
  if (counters.PagefileUsage != 0) {
    return Measured(counters.PagefileUsage, "GetProcessMemoryInfo gives PrivateUsage 0; PagefileUsage read instead");
  }
  return NotMeasured("GetProcessMemoryInfo gives PrivateUsage 0 and PagefileUsage 0");
}

std::string Cell(const Reading& reading, const FigureInfo& info) {
  char text[32];
  if (reading.value) {
    std::snprintf(text, sizeof text, "%18llu", *reading.value / info.divisor);
  } else {
    std::snprintf(text, sizeof text, "%18s", "-");
  }
  return text;
}

// The figure's values after the warm-up, or nothing when any sample lacks it.
std::optional<std::vector<unsigned long long>> Series(const std::vector<ResourceSample>& samples, Figure figure) {
  std::vector<unsigned long long> values;
  for (const ResourceSample& sample : samples) {
    if (!sample.figures[figure].value) return std::nullopt;
    values.push_back(*sample.figures[figure].value);
  }
  return values;
}

std::string Growth(Figure figure, const std::string& how, unsigned long long by, unsigned long long allowance) {
  const FigureInfo& info = kFigures[figure];
  return std::string(info.name) + " " + how + " by " + std::to_string(by / info.divisor) + info.unit +
         " after the warm-up (allowed: " + std::to_string(allowance / info.divisor) + info.unit + ")";
}

void JudgeCount(Figure figure, const std::vector<unsigned long long>& values, std::vector<std::string>& faults) {
  const unsigned long long peak = *std::max_element(values.begin(), values.end());
  if (peak > values.front() + kCountAllowance) {
    faults.push_back(Growth(figure, "grew", peak - values.front(), kCountAllowance));
  }
}

void JudgePrivateBytes(const std::vector<unsigned long long>& values, std::vector<std::string>& faults) {
  const unsigned long long baseline = values.front();
  const std::size_t settledFrom = values.size() > kSettledSamples ? values.size() - kSettledSamples : 1;
  const unsigned long long settled = *std::min_element(values.begin() + settledFrom, values.end());
  if (settled > baseline + kPrivateBytesAllowance) {
    faults.push_back(Growth(kPrivateBytes, "stayed up", settled - baseline, kPrivateBytesAllowance));
  }
  bool roseEveryInterval = true;
  for (std::size_t i = 1; i < values.size(); ++i) roseEveryInterval = roseEveryInterval && values[i] > values[i - 1];
  if (roseEveryInterval && values.back() > baseline + kSteadyClimbAllowance) {
    faults.push_back(Growth(kPrivateBytes, "climbed in every interval", values.back() - baseline,
                            kSteadyClimbAllowance));
  }
}

}  // namespace

ResourceSample SampleProcess(HANDLE process, int turn) {
  ResourceSample sample;
  sample.turn = turn;
  sample.figures[kHandles] = HandleCount(process);
  sample.figures[kUserObjects] = GuiResources(process, GR_USEROBJECTS, "GetGuiResources(GR_USEROBJECTS)");
  sample.figures[kGdiObjects] = GuiResources(process, GR_GDIOBJECTS, "GetGuiResources(GR_GDIOBJECTS)");
  sample.figures[kPrivateBytes] = PrivateBytes(process);
  return sample;
}

std::vector<std::string> DescribeSamples(const std::vector<ResourceSample>& samples) {
  std::vector<std::string> lines;
  std::string header = "  turn";
  for (const FigureInfo& info : kFigures) {
    char column[40];
    std::snprintf(column, sizeof column, "%18s", (std::string(info.name) + info.unit).c_str());
    header += column;
  }
  lines.push_back(header);
  for (const ResourceSample& sample : samples) {
    char turn[16];
    std::snprintf(turn, sizeof turn, "%6d", sample.turn);
    std::string line = turn;
    for (int figure = 0; figure < kFigureCount; ++figure) line += Cell(sample.figures[figure], kFigures[figure]);
    lines.push_back(line);
  }
  for (int figure = 0; figure < kFigureCount && !samples.empty(); ++figure) {
    const Reading& last = samples.back().figures[figure];
    if (last.note.empty()) continue;
    lines.push_back(std::string(kFigures[figure].name) + (last.value ? ": " : " not measured on this system: ") +
                    last.note);
  }
  return lines;
}

std::vector<std::string> GrowthFaults(const std::vector<ResourceSample>& afterWarmUp) {
  std::vector<std::string> faults;
  if (afterWarmUp.size() < 2) return {"fewer than two samples after the warm-up: nothing to compare"};
  for (Figure figure : {kHandles, kUserObjects, kGdiObjects}) {
    if (const auto values = Series(afterWarmUp, figure)) JudgeCount(figure, *values, faults);
  }
  if (const auto values = Series(afterWarmUp, kPrivateBytes)) JudgePrivateBytes(*values, faults);
  return faults;
}

}  // namespace vorlix::e2e
