// The program's own version, read from the bytes of a version resource.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "fixed_file_version.h"

namespace pkrverchk {
namespace {

// Stores the low byte first and has no bounds check, so the caller must leave two bytes from `at`.
void PutWord(std::vector<unsigned char>& bytes, std::size_t at, std::uint32_t value) {
  bytes[at] = static_cast<unsigned char>(value);
  bytes[at + 1] = static_cast<unsigned char>(value >> 8);
}

// The low word goes first, so 0xFEEF04BD is stored as BD 04 EF FE.
void PutDoubleWord(std::vector<unsigned char>& bytes, std::size_t at, std::uint32_t value) {
  PutWord(bytes, at, value & 0xFFFF);
  PutWord(bytes, at + 2, value >> 16);
}

// VS_VERSIONINFO as windres lays out FILEVERSION 8,31,0,28: header, key, padding to 40, then the
// fixed information; a string table would follow, which the reader never needs.
constexpr std::size_t kFixedAt = 40;
// Gives 40 + 52 + 12 = 104 bytes, all zero until written. The zeros supply the key's NUL and the
// padding, so neither is put explicitly.
std::vector<unsigned char> VersionBlock() {
  std::vector<unsigned char> bytes(kFixedAt + 52 + 12, 0);
  PutWord(bytes, 0, static_cast<std::uint32_t>(bytes.size()));
  PutWord(bytes, 2, 52);
  const char16_t key[] = u"VS_VERSION_INFO";
  // The 15 characters fill bytes 6 to 35; the NUL at 36 is what one of the broken cases
  // overwrites.
  for (std::size_t i = 0; i < 15; ++i) PutWord(bytes, 6 + 2 * i, key[i]);
  PutDoubleWord(bytes, kFixedAt, 0xFEEF04BD);
  PutDoubleWord(bytes, kFixedAt + 4, 0x00010000);
  PutDoubleWord(bytes, kFixedAt + 8, 8 << 16 | 31);
  PutDoubleWord(bytes, kFixedAt + 12, 0 << 16 | 28);
  // The product version is 1.2, different from 8.31, so a reader taking the wrong field fails the
  // test.
  PutDoubleWord(bytes, kFixedAt + 16, 1 << 16 | 2);
  return bytes;
}

TEST(FixedFileVersion, ReadsTheFileVersionNotTheProductVersion) {
  const std::vector<unsigned char> block = VersionBlock();
  const std::optional<FixedFileVersion> version = ReadFixedFileVersion(block.data(), block.size());
  ASSERT_TRUE(version.has_value());
  EXPECT_EQ(8, version->major);
  EXPECT_EQ(31, version->minor);
  EXPECT_EQ(0, version->build);
  EXPECT_EQ(28, version->revision);
}

TEST(FixedFileVersion, ABrokenBlockGivesNothing) {
  struct Case {
    const char* name;
    std::function<void(std::vector<unsigned char>&)> spoil;
  };
  // Each row spoils one thing in a fresh valid block. The lengths sit close to the limits: 91
  // bytes where the fixed information ends at 92, and a claim of 106 in a resource of 104.
  const Case cases[] = {
      {"cut inside the fixed information", [](auto& b) { b.resize(kFixedAt + 51); }},
      {"length claims more than the resource",
       [](auto& b) { PutWord(b, 0, static_cast<std::uint32_t>(b.size() + 2)); }},
      {"length too short for the fixed information", [](auto& b) { PutWord(b, 0, kFixedAt + 10); }},
      {"value shorter than the fixed information", [](auto& b) { PutWord(b, 2, 0); }},
      {"another key", [](auto& b) { PutWord(b, 6, u'X'); }},
      {"key without its NUL", [](auto& b) { PutWord(b, 36, u'X'); }},
      {"wrong signature", [](auto& b) { PutDoubleWord(b, kFixedAt, 0xFEEF04BC); }},
      {"nothing at all", [](auto& b) { b.clear(); }},
  };
  for (const Case& c : cases) {
    std::vector<unsigned char> block = VersionBlock();
    c.spoil(block);
    EXPECT_FALSE(ReadFixedFileVersion(block.data(), block.size()).has_value()) << c.name;
  }
  // The size is large enough for a whole block, so only the null pointer can cause the refusal.
  EXPECT_FALSE(ReadFixedFileVersion(nullptr, 200).has_value());
}

}  // namespace
}  // namespace pkrverchk
