// pkrcheck and linked folders on Windows: a junction or a folder symbolic link is not entered, so a
// link back to a parent does not make the walk go round until the names grow too long.
// Wine 8 makes neither (FSCTL_SET_REPARSE_POINT fails with ERROR_NOT_SUPPORTED; CreateSymbolicLinkW
// succeeds and makes nothing), but it shows a host's symbolic link to a folder as a folder with
// FILE_ATTRIBUTE_REPARSE_POINT, which is what a junction looks like: ctest's setup step makes one.
#include <windows.h>
#include <winioctl.h>

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <utility>
#include <vector>

#include "package_fixture.h"
#include "pkrcheck.h"

namespace pkrverchk {
namespace {

using test::TempFolder;

// The mount-point form of the reparse data, as FSCTL_SET_REPARSE_POINT takes it; the MinGW
// headers declare it only for drivers.
struct MountPointReparseData {
  DWORD tag;
  WORD dataLength;
  WORD reserved;
  WORD substituteNameOffset;
  WORD substituteNameLength;
  WORD printNameOffset;
  WORD printNameLength;
  // Followed by the two names, each ending in a null character.
};
constexpr std::size_t kReparseHeaderSize = 8;  // tag, data length, reserved

bool MakeJunction(const std::filesystem::path& link, const std::filesystem::path& target) {
  if (!::CreateDirectoryW(link.c_str(), nullptr)) return false;
  const HANDLE folder = ::CreateFileW(link.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                      FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (folder == INVALID_HANDLE_VALUE) return false;
  const std::wstring substitute = L"\\??\\" + std::filesystem::absolute(target).wstring();
  const std::wstring print = std::filesystem::absolute(target).wstring();
  const std::size_t namesBytes = (substitute.size() + 1 + print.size() + 1) * sizeof(wchar_t);
  std::vector<unsigned char> buffer(sizeof(MountPointReparseData) + namesBytes);
  MountPointReparseData header{};
  header.tag = IO_REPARSE_TAG_MOUNT_POINT;
  header.dataLength = static_cast<WORD>(buffer.size() - kReparseHeaderSize);
  header.substituteNameLength = static_cast<WORD>(substitute.size() * sizeof(wchar_t));
  header.printNameOffset = static_cast<WORD>(header.substituteNameLength + sizeof(wchar_t));
  header.printNameLength = static_cast<WORD>(print.size() * sizeof(wchar_t));
  std::memcpy(buffer.data(), &header, sizeof header);
  std::memcpy(buffer.data() + sizeof header, substitute.c_str(), (substitute.size() + 1) * sizeof(wchar_t));
  std::memcpy(buffer.data() + sizeof header + header.printNameOffset, print.c_str(), (print.size() + 1) * sizeof(wchar_t));
  DWORD returned = 0;
  const BOOL made = ::DeviceIoControl(folder, FSCTL_SET_REPARSE_POINT, buffer.data(), static_cast<DWORD>(buffer.size()),
                                      nullptr, 0, &returned, nullptr);
  ::CloseHandle(folder);
  return made != FALSE;
}

bool MakeFolderSymbolicLink(const std::filesystem::path& link, const std::filesystem::path& target) {
  constexpr DWORD kUnprivileged = 0x2;  // SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE
  return ::CreateSymbolicLinkW(link.c_str(), target.c_str(), SYMBOLIC_LINK_FLAG_DIRECTORY | kUnprivileged) != FALSE;
}

struct LinkKind {
  const char* name;
  bool (*make)(const std::filesystem::path& link, const std::filesystem::path& target);
};

std::ostream& operator<<(std::ostream& out, const LinkKind& kind) { return out << kind.name; }

constexpr char kWorkspace[] = "XPS Peakmere Workspace\r\n";
constexpr char kWorkspaceLine[] = "\tXPS Peakmere Workspace file\t-\t-\tnot tested\tnone\n";

// `folder` holds a.pkw and sub/b.pkw, and sub/up links back to `folder`.
void ExpectWalkedOnce(const std::filesystem::path& folder) {
  // The link works: the parent's file is visible through it.
  ASSERT_TRUE(std::filesystem::exists(folder / L"sub" / L"up" / L"a.pkw"));
  std::ostringstream out, err;
  const int exitCode = RunPkrcheck({folder}, out, err, RegionalSettings{});
  EXPECT_EQ(kExitAllChecked, exitCode);
  EXPECT_EQ((folder / L"a.pkw").string() + kWorkspaceLine + (folder / L"sub" / L"b.pkw").string() + kWorkspaceLine,
            out.str());
  EXPECT_EQ("", err.str());
}

TEST(PkrcheckLinks, FolderWithAHostLinkToItsOwnParentIsWalkedOnce) {
  const char* folder = std::getenv("PKRCHECK_LINKS_FOLDER");
  ASSERT_NE(nullptr, folder) << "run through ctest, whose setup step makes the link";
  const std::filesystem::path root = std::filesystem::path(folder).make_preferred();
  for (const auto& [name, contents] : {std::pair{L"a.pkw", kWorkspace}, std::pair{L"sub\\b.pkw", kWorkspace}}) {
    std::ofstream(root / name, std::ios::binary) << contents;
  }
  const DWORD attributes = ::GetFileAttributesW((root / L"sub" / L"up").c_str());
  ASSERT_NE(INVALID_FILE_ATTRIBUTES, attributes);
  EXPECT_NE(0u, attributes & FILE_ATTRIBUTE_REPARSE_POINT);
  ExpectWalkedOnce(root);
}

class PkrcheckWindowsLinks : public testing::TestWithParam<LinkKind> {};

// Where the system can make them (Windows itself; not Wine 8).
TEST_P(PkrcheckWindowsLinks, FolderWithALinkToItsOwnParentIsWalkedOnce) {
  TempFolder folder;
  folder.Write("a.pkw", kWorkspace);
  folder.Write("sub/b.pkw", kWorkspace);
  const std::filesystem::path link = folder.path() / L"sub" / L"up";
  if (!GetParam().make(link, folder.path()) || !std::filesystem::exists(link / L"a.pkw")) {
    GTEST_SKIP() << "this system cannot make a " << GetParam().name << " (error " << ::GetLastError() << ")";
  }
  ExpectWalkedOnce(folder.path());
}

INSTANTIATE_TEST_SUITE_P(Kinds, PkrcheckWindowsLinks,
                         testing::Values(LinkKind{"Junction", &MakeJunction},
                                         LinkKind{"SymbolicLink", &MakeFolderSymbolicLink}),
                         [](const testing::TestParamInfo<LinkKind>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pkrverchk
