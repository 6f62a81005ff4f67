// The only way the identification touches files. The real implementation reads unbuffered, so a
// seek over a payload costs nothing; tests and the benchmark wrap it to count opens and bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>

namespace pkrverchk {

// How much a sequential reader takes per read: few system calls, little memory.
inline constexpr std::size_t kReadBlockSize = 64 * 1024;

// One open file. Closing happens when the reader is destroyed.
class FileReader {
 public:
  virtual ~FileReader() = default;
  // Reads up to `size` bytes at the current position; returns how many were read (0 at the end).
  virtual std::size_t ReadSome(void* buffer, std::size_t size) = 0;
  // Moves to an absolute position; a position past the end is allowed, reads there return 0.
  virtual bool Seek(std::uint64_t position) = 0;
  virtual std::uint64_t Position() const = 0;
  virtual std::uint64_t Length() const = 0;

  // Exactly `size` bytes or failure; the position after a failure is unspecified.
  bool ReadExact(void* buffer, std::size_t size);
  bool AtEnd() const { return Position() >= Length(); }
};

class FileSystem {
 public:
  virtual ~FileSystem() = default;
  // No value when the length cannot be taken: no such file, a folder, a malformed name.
  virtual std::optional<std::uint64_t> FileLength(const std::filesystem::path& path) = 0;
  virtual std::unique_ptr<FileReader> Open(const std::filesystem::path& path) = 0;
};

FileSystem& RealFileSystem();

// Little-endian signed fields, as package files store them. A failed read leaves `value` alone.
bool ReadInt16(FileReader& file, std::int16_t& value);
bool ReadInt32(FileReader& file, std::int32_t& value);

}  // namespace pkrverchk
