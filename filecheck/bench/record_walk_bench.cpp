// The record walk against the reference of one plain sequential read of the same file, in the same
// run: a 64 MB file of empty records (the walk should cost about one such read), and a sparse 200 MB
// file of 4000-byte payloads whose example record is the last one (the walk should read only the
// headers). The files are made once per run; the page cache holds them for every repetition.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "counting_file_system.h"
#include "identify_package_file.h"

namespace {

using namespace pkrverchk;

constexpr std::uint64_t kLargeFileSize = 200ull * 1024 * 1024;
constexpr std::int16_t kLargePayload = 4000;
constexpr std::uint64_t kEmptyRecordsFileSize = 64ull * 1024 * 1024;
constexpr std::uint64_t kRecordHeaderSize = 16;

void PutInt16(std::ofstream& out, std::int16_t value) {
  const char bytes[2] = {static_cast<char>(value & 0xFF), static_cast<char>((value >> 8) & 0xFF)};
  out.write(bytes, sizeof bytes);
}

void PutRecordHeader(std::ofstream& out, std::int16_t id, std::int16_t length) {
  out.write("pkdB\0\0", 6);
  PutInt16(out, id);
  for (std::int16_t field : {std::int16_t{1}, std::int16_t{2}, std::int16_t{3}, length}) PutInt16(out, field);
}

void PutExampleRecordAndEnd(std::ofstream& out) {
  PutRecordHeader(out, 130, 8);
  for (std::int16_t value : {std::int16_t{0}, std::int16_t{0}, std::int16_t{0}, std::int16_t{1}}) PutInt16(out, value);
  out.write("pkdE\0\0", 6);
}

// Records of `payload` bytes up to about `size`, then the example record. Payloads are left as
// holes, so a file of large payloads is written in well under a second.
std::uint64_t WriteRecordFile(const std::filesystem::path& path, std::uint64_t size, std::int16_t payload) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write("PKRD", 4);
  PutInt16(out, 620);
  PutInt16(out, 310);
  std::uint64_t records = 0;
  std::uint64_t position = 8;
  while (position + kRecordHeaderSize + payload + 32 < size) {
    PutRecordHeader(out, 7, payload);
    position += kRecordHeaderSize + static_cast<std::uint64_t>(payload);
    if (payload > 0) out.seekp(static_cast<std::streamoff>(position));
    ++records;
  }
  PutExampleRecordAndEnd(out);
  if (payload > 0) {
    out.seekp(static_cast<std::streamoff>(size - 1));
    out.put('\0');
  }
  return records + 1;
}

struct BenchFiles {
  std::filesystem::path folder;
  std::filesystem::path emptyRecords;
  std::filesystem::path largePayloads;
  std::uint64_t emptyRecordCount = 0;
  std::uint64_t largeRecordCount = 0;

  BenchFiles()
      : folder(std::filesystem::temp_directory_path() / ("pkrverchk-bench-" + std::to_string(::getpid()))),
        emptyRecords(folder / "empty-records.pkd"),
        largePayloads(folder / "large.pkd") {
    std::filesystem::create_directories(folder);
    emptyRecordCount = WriteRecordFile(emptyRecords, kEmptyRecordsFileSize, 0);
    largeRecordCount = WriteRecordFile(largePayloads, kLargeFileSize, kLargePayload);
  }
  ~BenchFiles() { std::filesystem::remove_all(folder); }
};

BenchFiles& Files() {
  static BenchFiles files;
  return files;
}

// The reference: every byte of the file through one buffer of the walk's size.
void ReadSequentially(benchmark::State& state, const std::filesystem::path& path) {
  std::vector<char> buffer(64 * 1024);
  for (auto _ : state) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    std::setvbuf(file, nullptr, _IONBF, 0);
    std::uint64_t total = 0;
    while (const std::size_t got = std::fread(buffer.data(), 1, buffer.size(), file)) total += got;
    std::fclose(file);
    benchmark::DoNotOptimize(total);
  }
}

void Identify(benchmark::State& state, const std::filesystem::path& path, std::uint64_t records) {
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
  state.counters["bytes_read_per_record"] = static_cast<double>(files.Counts().bytesRead) / static_cast<double>(records);
  state.counters["reads"] = static_cast<double>(files.Counts().reads);
  state.counters["opens"] = files.Counts().opens;
}

void BM_SequentialReadOfEmptyRecords(benchmark::State& state) { ReadSequentially(state, Files().emptyRecords); }
void BM_IdentifyEmptyRecords(benchmark::State& state) {
  Identify(state, Files().emptyRecords, Files().emptyRecordCount);
}
void BM_SequentialReadOfLargeRecordFile(benchmark::State& state) { ReadSequentially(state, Files().largePayloads); }
void BM_IdentifyLargeRecordFile(benchmark::State& state) {
  Identify(state, Files().largePayloads, Files().largeRecordCount);
}

BENCHMARK(BM_SequentialReadOfEmptyRecords)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_IdentifyEmptyRecords)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_SequentialReadOfLargeRecordFile)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_IdentifyLargeRecordFile)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
