// Small package files written by the tests themselves, and a file system that refuses opens.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "file_access.h"

namespace pkrverchk::test {

// Builds file contents field by field, little-endian like the package.
class Bytes {
 public:
  Bytes& Text(std::string_view text) {
    data_ += text;
    return *this;
  }
  Bytes& I16(std::int16_t value) {
    data_ += static_cast<char>(value & 0xFF);
    data_ += static_cast<char>((value >> 8) & 0xFF);
    return *this;
  }
  Bytes& I32(std::int32_t value) {
    for (int shift = 0; shift < 32; shift += 8) data_ += static_cast<char>((value >> shift) & 0xFF);
    return *this;
  }
  Bytes& Zeros(std::size_t count) {
    data_.append(count, '\0');
    return *this;
  }
  // One record of the record layout: tag, id, three further fields, payload length, payload.
  Bytes& Record(std::int16_t id, std::string_view payload);
  Bytes& RecordWithLength(std::int16_t id, std::int16_t length);
  Bytes& EndTag() { return Text(std::string_view("pkdE\0\0", 6)); }

  const std::string& str() const { return data_; }

 private:
  std::string data_;
};

Bytes Package(std::string_view signature, std::int16_t programVersion, std::int16_t dataVersion);
// The example flag as the four int16 values that carry it.
std::string FlagQuartet(std::int16_t flag);

// A fresh folder per test, removed afterwards.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  std::filesystem::path Write(const std::string& name, const std::string& contents) const;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// Delegates to the real files, but the opens whose 1-based numbers are listed fail.
class RefusingFileSystem final : public FileSystem {
 public:
  explicit RefusingFileSystem(int refusedOpen) : refusedOpen_(refusedOpen) {}
  std::optional<std::uint64_t> FileLength(const std::filesystem::path& path) override {
    return RealFileSystem().FileLength(path);
  }
  std::unique_ptr<FileReader> Open(const std::filesystem::path& path) override {
    if (++opens_ == refusedOpen_) return nullptr;
    return RealFileSystem().Open(path);
  }

 private:
  int refusedOpen_;
  int opens_ = 0;
};

}  // namespace pkrverchk::test
