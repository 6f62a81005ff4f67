/*
 * Reads files through C stdio with 64-bit offsets. RealFiles opens a file, takes its length once
 * and passes both to a StdioFileReader, which owns the handle and tracks the position itself.
 * ReadExact and the integer readers build on the virtual ReadSome, so they work with any
 * FileReader.
 */
#include "file_access.h"

#include <cstdio>
#include <system_error>

#ifdef _WIN32
#include <cwchar>
#endif

namespace pkrverchk {

bool FileReader::ReadExact(void* buffer, std::size_t size) {
  auto* bytes = static_cast<unsigned char*>(buffer);
  std::size_t done = 0;
  while (done < size) {
    // ReadSome may deliver less than asked, so the rest is requested again; a 0 must end the loop,
    // or it would spin at the end of the file.
    const std::size_t got = ReadSome(bytes + done, size - done);
    if (got == 0) return false;
    done += got;
  }
  return true;
}

bool ReadInt16(FileReader& file, std::int16_t& value) {
  unsigned char bytes[2];
  if (!file.ReadExact(bytes, sizeof bytes)) return false;
  // Low byte first: 0x62 0x02 gives 0x0262, which is 610, and 0xFF 0xFF gives -1.
  value = static_cast<std::int16_t>(static_cast<std::uint16_t>(bytes[0] | (bytes[1] << 8)));
  return true;
}

bool ReadInt32(FileReader& file, std::int32_t& value) {
  unsigned char bytes[4];
  if (!file.ReadExact(bytes, sizeof bytes)) return false;
  // Each byte is widened to unsigned first, because a byte of 0x80 or more shifted by 24 would
  // reach the sign bit of int.
  const std::uint32_t raw = static_cast<std::uint32_t>(bytes[0]) | (static_cast<std::uint32_t>(bytes[1]) << 8) |
                            (static_cast<std::uint32_t>(bytes[2]) << 16) | (static_cast<std::uint32_t>(bytes[3]) << 24);
  value = static_cast<std::int32_t>(raw);
  return true;
}

namespace {

struct FileCloser {
  void operator()(std::FILE* file) const noexcept { std::fclose(file); }
};
using UniqueFile = std::unique_ptr<std::FILE, FileCloser>;

std::FILE* OpenForReading(const std::filesystem::path& path) {
#ifdef _WIN32
  // Binary mode keeps the C library from translating line ends, which would make positions
  // disagree with the bytes on disk.
  return _wfopen(path.c_str(), L"rb");
#else
  return std::fopen(path.c_str(), "rb");
#endif
}

bool SeekTo(std::FILE* file, std::uint64_t position) {
#ifdef _WIN32
  return _fseeki64(file, static_cast<long long>(position), SEEK_SET) == 0;
#else
  return fseeko(file, static_cast<off_t>(position), SEEK_SET) == 0;
#endif
}

class StdioFileReader final : public FileReader {
 public:
  StdioFileReader(UniqueFile file, std::uint64_t length) : file_(std::move(file)), length_(length) {
    // Unbuffered: a buffer would read the payloads the record walk means to skip.
    std::setvbuf(file_.get(), nullptr, _IONBF, 0);
  }

  std::size_t ReadSome(void* buffer, std::size_t size) override {
    if (position_ >= length_) return 0;
    const std::size_t got = std::fread(buffer, 1, size, file_.get());
    position_ += got;
    return got;
  }

  bool Seek(std::uint64_t position) override {
    // Never hand the C library an offset it would take as negative.
    if (position > static_cast<std::uint64_t>(INT64_MAX)) return false;
    if (!SeekTo(file_.get(), position)) return false;
    // Updated only after a successful seek, since ReadSome tests this copy against the length.
    position_ = position;
    return true;
  }

  std::uint64_t Position() const override { return position_; }
  std::uint64_t Length() const override { return length_; }

 private:
  UniqueFile file_;
  std::uint64_t length_;
  std::uint64_t position_ = 0;
};

class RealFiles final : public FileSystem {
 public:
  std::optional<std::uint64_t> FileLength(const std::filesystem::path& path) override {
    std::error_code error;
    // The overload with an error code returns false instead of throwing, so a missing or malformed
    // name ends here too.
    if (path.empty() || !std::filesystem::is_regular_file(path, error)) return std::nullopt;
    const std::uintmax_t length = std::filesystem::file_size(path, error);
    if (error) return std::nullopt;
    return length;
  }

  std::unique_ptr<FileReader> Open(const std::filesystem::path& path) override {
    UniqueFile file(OpenForReading(path));
    if (!file) return nullptr;
    // The length at open time bounds every read; a file that grows meanwhile is read as it was.
    std::error_code error;
    const std::uintmax_t length = std::filesystem::file_size(path, error);
    // Returning here closes the handle through UniqueFile.
    if (error) return nullptr;
    return std::make_unique<StdioFileReader>(std::move(file), length);
  }
};

}  // namespace

FileSystem& RealFileSystem() {
  static RealFiles files;
  return files;
}

}  // namespace pkrverchk
