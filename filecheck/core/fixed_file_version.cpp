#include "fixed_file_version.h"

#include <string_view>

namespace pkrverchk {
namespace {

// The block's header: its length, the length of its value and its type, three 16-bit words, then
// the key in UTF-16 with its NUL; the value starts at the next 32-bit boundary.
constexpr std::size_t kKeyOffset = 6;
constexpr std::u16string_view kVersionInfoKey(u"VS_VERSION_INFO", 16);  // with the NUL
constexpr std::uint32_t kFixedInfoSignature = 0xFEEF04BD;
// Signature, structure version, then the file version's high and low halves.
constexpr std::size_t kFileVersionOffset = 8;
constexpr std::size_t kFixedInfoSize = 52;

std::uint16_t Word(const unsigned char* at) { return static_cast<std::uint16_t>(at[0] | at[1] << 8); }

std::uint32_t DoubleWord(const unsigned char* at) {
  return static_cast<std::uint32_t>(Word(at)) | static_cast<std::uint32_t>(Word(at + 2)) << 16;
}

bool KeyIsVersionInfo(const unsigned char* key) {
  for (std::size_t i = 0; i < kVersionInfoKey.size(); ++i) {
    if (Word(key + 2 * i) != kVersionInfoKey[i]) return false;
  }
  return true;
}

}  // namespace

std::optional<FixedFileVersion> ReadFixedFileVersion(const unsigned char* block, std::size_t size) {
  const std::size_t keyEnd = kKeyOffset + 2 * kVersionInfoKey.size();
  const std::size_t valueOffset = (keyEnd + 3) & ~std::size_t{3};
  if (block == nullptr || size < valueOffset + kFixedInfoSize) return std::nullopt;
  // The block may claim less than the resource holds (padding), never more.
  const std::size_t length = Word(block);
  if (length > size || length < valueOffset + kFixedInfoSize) return std::nullopt;
  if (Word(block + 2) < kFixedInfoSize || !KeyIsVersionInfo(block + kKeyOffset)) return std::nullopt;
  const unsigned char* fixed = block + valueOffset;
  if (DoubleWord(fixed) != kFixedInfoSignature) return std::nullopt;
  const std::uint32_t high = DoubleWord(fixed + kFileVersionOffset);
  const std::uint32_t low = DoubleWord(fixed + kFileVersionOffset + 4);
  return FixedFileVersion{static_cast<std::uint16_t>(high >> 16), static_cast<std::uint16_t>(high),
                          static_cast<std::uint16_t>(low >> 16), static_cast<std::uint16_t>(low)};
}

}  // namespace pkrverchk
