// The programs' library search: once limited, a bare name is looked for in System32 only, so a
// file of that name beside the program or in the current directory is never loaded.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "library_search.h"
#include "module_file_name.h"
#include "scratch_folder.h"
#include "unique_handle.h"

namespace {

using vorlix::win::UniqueModule;

constexpr const wchar_t* kBeside = L"library_search_probe.dll";
constexpr const wchar_t* kInCurrentDirectory = L"library_search_probe_cwd.dll";

std::wstring ProgramFolder() {
  std::wstring path = vorlix::win::ModuleFileName();
  return path.substr(0, path.find_last_of(L'\\') + 1);
}

bool LoadsByBareName(const wchar_t* name) { return static_cast<bool>(UniqueModule(::LoadLibraryW(name))); }

// The one test that limits this process's search: it checks the loader's default first, and no
// other test can undo the limit.
TEST(LibrarySearch, LimitedToSystem32BesideAndCurrentFolderAreNeverSearched) {
  const vorlix::test::ScratchFolder current(L"vorlix_library_search");
  ASSERT_TRUE(current.CopyIn(ProgramFolder() + kBeside, kInCurrentDirectory));
  // Back in the program's folder at the end, however the test ends: a current folder can't go.
  struct BackHome {
    ~BackHome() { ::SetCurrentDirectoryW(ProgramFolder().c_str()); }
  } backHome;
  ASSERT_TRUE(::SetCurrentDirectoryW(current.path().c_str()));

  ASSERT_TRUE(LoadsByBareName(kBeside)) << "the loader's default search takes the program's folder";
  ASSERT_TRUE(LoadsByBareName(kInCurrentDirectory)) << "the loader's default search takes the current folder";

  EXPECT_TRUE(vorlix::win::RestrictLibrarySearchToSystem());
  EXPECT_FALSE(LoadsByBareName(kBeside));
  EXPECT_FALSE(LoadsByBareName(kInCurrentDirectory));
  EXPECT_TRUE(LoadsByBareName(L"version.dll")) << "a system library that is not a known DLL";
  EXPECT_TRUE(static_cast<bool>(UniqueModule(::LoadLibraryW((ProgramFolder() + kBeside).c_str()))))
      << "a full path is not searched";
}

TEST(LibrarySearch, TheHelpRuntimeIsNamedBySystem32sFullPath) {
  wchar_t system[MAX_PATH];
  const UINT length = ::GetSystemDirectoryW(system, MAX_PATH);
  ASSERT_GT(length, 0u);
  const std::wstring path = vorlix::win::SystemLibraryPath(L"hhctrl.ocx");
  EXPECT_EQ(std::wstring(system, length) + L"\\hhctrl.ocx", path);
  EXPECT_NE(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesW(path.c_str()));
}

}  // namespace
