// Any file contents: identification must end, stay within two opens, release every file, and
// give a Type text that begins with a space. The same bytes are also read as the body of a data
// file new enough to carry the example flag, in both layouts, so the walks see hostile bodies.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "counting_file_system.h"
#include "identify_package_file.h"
#include "memory_file_system.h"

namespace {

using namespace pkrverchk;

void Check(MemoryFileSystem& memory, const std::string& contents, const RegionalSettings& regional) {
  const std::filesystem::path path = "sample";
  memory.Put(path, contents);
  CountingFileSystem files(memory);
  const FileCheckResult result = IdentifyPackageFile(path, regional, files);
  if (files.Counts().opens > 2 || files.Counts().openNow != 0) std::abort();
  if (result.failure == CheckFailure::None && (result.typeText.empty() || result.typeText.front() != ' ')) std::abort();
  // A walk that seeks forward only reads each header once.
  if (files.Counts().bytesRead > 2 * contents.size() + 64) std::abort();
}

std::string WithHeader(const char* signature, std::int16_t dataVersion, const std::string& body) {
  std::string contents(signature, 4);
  const std::int16_t programVersion = 700;
  for (std::int16_t value : {programVersion, dataVersion}) {
    contents += static_cast<char>(value & 0xFF);
    contents += static_cast<char>((value >> 8) & 0xFF);
  }
  return contents + body;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  MemoryFileSystem memory;
  Check(memory, bytes, RegionalSettings{});
  Check(memory, bytes, RegionalSettings{",", 932});
  Check(memory, WithHeader("PKRD", 310, bytes), RegionalSettings{});
  Check(memory, WithHeader("PKRT", 400, bytes), RegionalSettings{});
  return 0;
}
