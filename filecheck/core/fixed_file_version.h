// The fixed file version of a version resource, read from the resource's bytes. The program reads
// its own version this way, from its own image, so it needs no version library at run time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

namespace pkrverchk {

// The four parts of FILEVERSION a,b,c,d.
struct FixedFileVersion {
  std::uint16_t major;
  std::uint16_t minor;
  std::uint16_t build;
  std::uint16_t revision;
};

// The file version of a VS_VERSIONINFO block (little-endian, as the resource compiler writes it);
// empty when the block is cut short, is not a version block or carries no fixed information.
std::optional<FixedFileVersion> ReadFixedFileVersion(const unsigned char* block, std::size_t size);

}  // namespace pkrverchk
