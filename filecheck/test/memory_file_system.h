// Files held in memory, for the fuzz target and tests that need no disk.
#pragma once

#include <map>
#include <string>

#include "file_access.h"

namespace pkrverchk {

class MemoryFileSystem final : public FileSystem {
 public:
  void Put(const std::filesystem::path& path, std::string contents) { files_[path] = std::move(contents); }

  std::optional<std::uint64_t> FileLength(const std::filesystem::path& path) override;
  std::unique_ptr<FileReader> Open(const std::filesystem::path& path) override;

 private:
  std::map<std::filesystem::path, std::string> files_;
};

}  // namespace pkrverchk
