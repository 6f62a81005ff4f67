/*
 * Serves file reads from strings in a map. FileLength and Open look up the same entry, and each
 * Open returns a reader with its own position. Readers borrow the stored string, so the file
 * system must outlive them, and a new Put to the same path changes what they see.
 */
#include "memory_file_system.h"

#include <algorithm>
#include <cstring>

namespace pkrverchk {
namespace {

class MemoryReader final : public FileReader {
 public:
  explicit MemoryReader(const std::string& contents) : contents_(contents) {}

  std::size_t ReadSome(void* buffer, std::size_t size) override {
    // Seek accepts positions past the end, where the subtraction below would wrap around.
    if (position_ >= contents_.size()) return 0;
    const std::size_t count = std::min<std::size_t>(size, contents_.size() - static_cast<std::size_t>(position_));
    std::memcpy(buffer, contents_.data() + position_, count);
    position_ += count;
    return count;
  }
  bool Seek(std::uint64_t position) override {
    position_ = position;
    return true;
  }
  std::uint64_t Position() const override { return position_; }
  std::uint64_t Length() const override { return contents_.size(); }

 private:
  const std::string& contents_;
  std::uint64_t position_ = 0;
};

}  // namespace

std::optional<std::uint64_t> MemoryFileSystem::FileLength(const std::filesystem::path& path) {
  const auto found = files_.find(path);
  // Keeps an absent file apart from an empty one, whose length is 0.
  if (found == files_.end()) return std::nullopt;
  return found->second.size();
}

std::unique_ptr<FileReader> MemoryFileSystem::Open(const std::filesystem::path& path) {
  const auto found = files_.find(path);
  if (found == files_.end()) return nullptr;
  return std::make_unique<MemoryReader>(found->second);
}

}  // namespace pkrverchk
