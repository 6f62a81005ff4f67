// Identifies a 200 MB record-layout data file whose example record is the last one. The file is
// written sparse (headers only, payloads skipped over), so making it takes well under a second.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "counting_file_system.h"
#include "identify_package_file.h"

namespace {

using namespace pkrverchk;

constexpr std::uint64_t kFileSize = 200ull * 1024 * 1024;
constexpr std::int16_t kPayloadLength = 4000;
constexpr std::uint64_t kRecordSize = 16 + kPayloadLength;

void PutInt16(std::ofstream& out, std::int16_t value) {
  const char bytes[2] = {static_cast<char>(value & 0xFF), static_cast<char>((value >> 8) & 0xFF)};
  out.write(bytes, sizeof bytes);
}

void PutRecordHeader(std::ofstream& out, std::int16_t id, std::int16_t length) {
  out.write("pkdB\0\0", 6);
  PutInt16(out, id);
  for (std::int16_t field : {std::int16_t{1}, std::int16_t{2}, std::int16_t{3}, length}) PutInt16(out, field);
}

// Returns the number of records before the example record.
std::uint64_t WriteLargeDataFile(const std::filesystem::path& path) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write("PKRD", 4);
  PutInt16(out, 620);
  PutInt16(out, 310);
  std::uint64_t records = 0;
  std::uint64_t position = 8;
  while (position + kRecordSize + 32 < kFileSize) {
    PutRecordHeader(out, 7, kPayloadLength);
    position += kRecordSize;
    out.seekp(static_cast<std::streamoff>(position));
    ++records;
  }
  PutRecordHeader(out, 130, 8);
  for (std::int16_t value : {std::int16_t{0}, std::int16_t{0}, std::int16_t{0}, std::int16_t{1}}) PutInt16(out, value);
  out.write("pkdE\0\0", 6);
  out.seekp(static_cast<std::streamoff>(kFileSize - 1));
  out.put('\0');
  return records;
}

void BM_IdentifyLargeRecordFile(benchmark::State& state) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("pkrverchk-bench-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  const std::filesystem::path path = folder / "large.pkd";
  const std::uint64_t records = WriteLargeDataFile(path) + 1;

  CountingFileSystem files;
  for (auto _ : state) {
    files.Reset();
    const FileCheckResult result = IdentifyPackageFile(path, RegionalSettings{}, files);
    if (result.exampleState != ExampleState::Example) state.SkipWithError("example record not found");
    benchmark::DoNotOptimize(result);
  }
  state.counters["file_MB"] = static_cast<double>(std::filesystem::file_size(path)) / (1024.0 * 1024.0);
  state.counters["records"] = static_cast<double>(records);
  state.counters["bytes_read"] = static_cast<double>(files.Counts().bytesRead);
  state.counters["bytes_read_per_1000_records"] =
      static_cast<double>(files.Counts().bytesRead) * 1000.0 / static_cast<double>(records);
  state.counters["opens"] = files.Counts().opens;
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_IdentifyLargeRecordFile)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
