/*
 * Passes file access through to another file system and counts it on the way. Open wraps each
 * reader it gets, and the wrappers add to the one set of counts in the CountingFileSystem, which
 * therefore has to outlive them. Length queries pass through uncounted.
 */
#include "counting_file_system.h"

namespace pkrverchk {
namespace {

class CountingReader final : public FileReader {
 public:
  CountingReader(std::unique_ptr<FileReader> inner, FileAccessCounts& counts)
      : inner_(std::move(inner)), counts_(counts) {
    ++counts_.opens;
    ++counts_.openNow;
  }
  ~CountingReader() override { --counts_.openNow; }

  std::size_t ReadSome(void* buffer, std::size_t size) override {
    const std::size_t got = inner_->ReadSome(buffer, size);
    ++counts_.reads;
    counts_.bytesRead += got;
    return got;
  }
  bool Seek(std::uint64_t position) override {
    ++counts_.seeks;
    return inner_->Seek(position);
  }
  std::uint64_t Position() const override { return inner_->Position(); }
  std::uint64_t Length() const override { return inner_->Length(); }

 private:
  std::unique_ptr<FileReader> inner_;
  FileAccessCounts& counts_;
};

}  // namespace

std::optional<std::uint64_t> CountingFileSystem::FileLength(const std::filesystem::path& path) {
  return inner_.FileLength(path);
}

std::unique_ptr<FileReader> CountingFileSystem::Open(const std::filesystem::path& path) {
  std::unique_ptr<FileReader> reader = inner_.Open(path);
  // An open that fails leaves the counts alone, so opens holds only the files that were really
  // opened.
  if (!reader) return nullptr;
  return std::make_unique<CountingReader>(std::move(reader), counts_);
}

}  // namespace pkrverchk
