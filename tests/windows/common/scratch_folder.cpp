#include "scratch_folder.h"

#include <windows.h>

#include <array>

#include "unique_handle.h"

namespace vorlix::test {
namespace {

// FindFirstFileW reports failure as INVALID_HANDLE_VALUE, and its handle is closed by FindClose.
struct FindTraits {
  static HANDLE None() noexcept { return INVALID_HANDLE_VALUE; }
  static bool IsValid(HANDLE h) noexcept { return h != INVALID_HANDLE_VALUE && h != nullptr; }
  static void Close(HANDLE h) noexcept { ::FindClose(h); }
};
using UniqueFind = win::UniqueHandle<HANDLE, FindTraits>;

std::wstring ScratchRoot() {
  std::array<wchar_t, MAX_PATH> root{};
  DWORD length = ::GetEnvironmentVariableW(L"VORLIX_TEST_SCRATCH", root.data(), static_cast<DWORD>(root.size()));
  if (length == 0 || length >= root.size()) {
    length = ::GetTempPathW(static_cast<DWORD>(root.size()), root.data());
  }
  std::wstring path(root.data(), length);
  while (!path.empty() && (path.back() == L'\\' || path.back() == L'/')) path.pop_back();
  return path;
}

// Two folders of one name in one program (the second made while a file of the first is still held)
// must not meet either.
unsigned NextFolderNumber() {
  static unsigned next = 0;
  return ++next;
}

bool MakeFolders(const std::wstring& path) {
  if (::CreateDirectoryW(path.c_str(), nullptr) || ::GetLastError() == ERROR_ALREADY_EXISTS) return true;
  const std::wstring::size_type slash = path.find_last_of(L'\\');
  if (slash == std::wstring::npos || slash == 0) return false;
  return MakeFolders(path.substr(0, slash)) && ::CreateDirectoryW(path.c_str(), nullptr);
}

}  // namespace

ScratchFolder::ScratchFolder(const std::wstring& name)
    : path_(ScratchRoot() + L"\\" + name + L"." + std::to_wstring(::GetCurrentProcessId()) + L"." +
            std::to_wstring(NextFolderNumber())) {
  RemoveTree(path_);  // from a run of this program whose process id was the same
  MakeFolders(path_);
}

ScratchFolder::~ScratchFolder() { RemoveTree(path_); }

bool ScratchFolder::MakeFolder(const std::wstring& relative) const { return MakeFolders(*this / relative); }

bool ScratchFolder::CopyIn(const std::wstring& source, const std::wstring& relative) const {
  const std::wstring target = *this / relative;
  const std::wstring::size_type slash = target.find_last_of(L'\\');
  return MakeFolders(target.substr(0, slash)) && ::CopyFileW(source.c_str(), target.c_str(), FALSE);
}

void RemoveTree(const std::wstring& folder) {
  WIN32_FIND_DATAW entry{};
  const UniqueFind search(::FindFirstFileW((folder + L"\\*").c_str(), &entry));
  if (search) {
    do {
      const std::wstring name = entry.cFileName;
      if (name == L"." || name == L"..") continue;
      const std::wstring path = folder + L"\\" + name;
      const bool isLink = (entry.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
      if ((entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 && !isLink) {
        RemoveTree(path);
      } else if ((entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        ::RemoveDirectoryW(path.c_str());
      } else {
        ::SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
        ::DeleteFileW(path.c_str());
      }
    } while (::FindNextFileW(search.get(), &entry));
  }
  ::RemoveDirectoryW(folder.c_str());
}

}  // namespace vorlix::test
