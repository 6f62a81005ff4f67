// Wraps another file system and counts what the identification does with it: how many opens,
// how many files are open right now, and how many bytes were asked for and delivered.
#pragma once

#include <cstdint>

#include "file_access.h"

namespace pkrverchk {

struct FileAccessCounts {
  int opens = 0;
  int openNow = 0;
  std::uint64_t bytesRead = 0;
  std::uint64_t reads = 0;  // calls, each at least one system call on a real file
  std::uint64_t seeks = 0;
};

class CountingFileSystem final : public FileSystem {
 public:
  explicit CountingFileSystem(FileSystem& inner = RealFileSystem()) : inner_(inner) {}

  std::optional<std::uint64_t> FileLength(const std::filesystem::path& path) override;
  std::unique_ptr<FileReader> Open(const std::filesystem::path& path) override;

  const FileAccessCounts& Counts() const { return counts_; }
  void Reset() { counts_ = {}; }

 private:
  FileSystem& inner_;
  FileAccessCounts counts_;
};

}  // namespace pkrverchk
