// A folder check meets disk images and other files of hundreds of gigabytes: the identification
// reads only as far as a kind can still match, so such a file costs one block, not its length.
// The files are sparse (fast to make, nothing written but their first bytes) and far larger than
// anything a test could read; a read limit turns an identification that reads on into a quick
// failure rather than a stalled run.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "counting_file_system.h"
#include "identify_package_file.h"
#include "package_fixture.h"

namespace pkrverchk {
namespace {

using namespace std::string_literals;

constexpr std::uint64_t kDiskImageSize = std::uint64_t{256} << 30;  // 256 GiB
// The signature's four bytes, then the text steps' first block.
constexpr std::uint64_t kMostBytesRead = 4 + kReadBlockSize;
// Far beyond what the identification needs, far below what reading the whole file would take.
constexpr std::uint64_t kReadLimit = std::uint64_t{64} << 20;

// Delivers nothing beyond kReadLimit bytes in all, as if every file ended there.
class ReadLimitFileSystem final : public FileSystem {
 public:
  std::optional<std::uint64_t> FileLength(const std::filesystem::path& path) override {
    return counting_.FileLength(path);
  }
  std::unique_ptr<FileReader> Open(const std::filesystem::path& path) override {
    std::unique_ptr<FileReader> inner = counting_.Open(path);
    if (!inner) return nullptr;
    return std::make_unique<LimitedReader>(std::move(inner), counting_.Counts());
  }
  const FileAccessCounts& Counts() const { return counting_.Counts(); }

 private:
  class LimitedReader final : public FileReader {
   public:
    LimitedReader(std::unique_ptr<FileReader> inner, const FileAccessCounts& counts)
        : inner_(std::move(inner)), counts_(counts) {}
    std::size_t ReadSome(void* buffer, std::size_t size) override {
      if (counts_.bytesRead >= kReadLimit) return 0;
      return inner_->ReadSome(buffer, static_cast<std::size_t>(std::min<std::uint64_t>(size, kReadLimit - counts_.bytesRead)));
    }
    bool Seek(std::uint64_t position) override { return inner_->Seek(position); }
    std::uint64_t Position() const override { return inner_->Position(); }
    std::uint64_t Length() const override { return inner_->Length(); }

   private:
    std::unique_ptr<FileReader> inner_;
    const FileAccessCounts& counts_;
  };

  CountingFileSystem counting_;
};

struct LargeFile {
  const char* name;
  std::string start;  // the bytes written; zeros follow to kDiskImageSize
  const char* typeText;
  const char* dataVersionText;
};

std::ostream& operator<<(std::ostream& out, const LargeFile& file) { return out << file.name; }

const LargeFile kLargeFiles[] = {
    {"ZeroFilledDiskImage", ""s, " Unknown file", ""},
    {"BootSectorThenZeros", "\xEB\x63\x90" "MSDOS5.0"s, " Unknown file", ""},
    {"TextLineThenZeros", "Hello"s, " Unknown file", ""},
    {"OldTransmissionCodeThenZeros", "tab"s, " XPS Peakmere Transmission file", "old"},
    {"WorkspaceLineThenZeros", "XPS Peakmere Workspace\r\n"s, " XPS Peakmere Workspace file", ""},
    {"DosDataVersionFieldRunsIntoZeros", "Peakmere data\r\n2.1"s, " XPS Peakmere for DOS Data file", "2.10"},
};

class LargeFileTable : public testing::TestWithParam<LargeFile> {};

TEST_P(LargeFileTable, IsIdentifiedFromItsFirstBlock) {
  test::TempFolder folder;
  const std::filesystem::path path = folder.Write("disk.img", GetParam().start);
  std::filesystem::resize_file(path, kDiskImageSize);
  ASSERT_EQ(kDiskImageSize, std::filesystem::file_size(path));

  ReadLimitFileSystem files;
  const FileCheckResult result = IdentifyPackageFile(path, RegionalSettings{}, files);

  EXPECT_EQ(CheckFailure::None, result.failure);
  EXPECT_EQ(GetParam().typeText, result.typeText);
  EXPECT_EQ(GetParam().dataVersionText, result.dataVersionText);
  EXPECT_LE(files.Counts().bytesRead, kMostBytesRead) << "read beyond the first block";
  EXPECT_EQ(0, files.Counts().openNow);
}

INSTANTIATE_TEST_SUITE_P(Identify, LargeFileTable, testing::ValuesIn(kLargeFiles),
                         [](const testing::TestParamInfo<LargeFile>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pkrverchk
