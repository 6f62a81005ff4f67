/*
 * Builds test file contents and the folders that hold them. Appenders return the same Bytes object
 * so that calls chain, and str() yields the contents for TempFolder::Write.
 */
#include "package_fixture.h"

#include <atomic>
#include <fstream>

#include <unistd.h>

namespace pkrverchk::test {

Bytes& Bytes::Record(std::int16_t id, std::string_view payload) {
  // The length of 6 keeps the tag's two NULs.
  Text(std::string_view("pkdB\0\0", 6)).I16(id).I16(1).I16(2).I16(3).I16(static_cast<std::int16_t>(payload.size()));
  return Text(payload);
}

// Writes no payload, so the stated length can disagree with what follows.
Bytes& Bytes::RecordWithLength(std::int16_t id, std::int16_t length) {
  return Text(std::string_view("pkdB\0\0", 6)).I16(id).I16(1).I16(2).I16(3).I16(length);
}

Bytes Package(std::string_view signature, std::int16_t programVersion, std::int16_t dataVersion) {
  Bytes bytes;
  bytes.Text(signature).I16(programVersion).I16(dataVersion);
  return bytes;
}

std::string FlagQuartet(std::int16_t flag) { return Bytes().I16(7).I16(8).I16(9).I16(flag).str(); }

TempFolder::TempFolder() {
  static std::atomic<int> serial{0};
  path_ = std::filesystem::temp_directory_path() /
          ("pkrverchk-test-" + std::to_string(::getpid()) + "-" + std::to_string(serial++));
  // Clears leftovers from an earlier process that had the same id.
  std::filesystem::remove_all(path_);
  std::filesystem::create_directories(path_);
}

TempFolder::~TempFolder() {
  // The overload taking an error code keeps the destructor from throwing.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::filesystem::path TempFolder::Write(const std::string& name, const std::string& contents) const {
  const std::filesystem::path file = path_ / name;
  std::filesystem::create_directories(file.parent_path());
  // The temporary stream closes here, so the file is complete before its path is returned.
  std::ofstream(file, std::ios::binary) << contents;
  return file;
}

}  // namespace pkrverchk::test
