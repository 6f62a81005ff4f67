#include "plain_file.h"

#include <vector>

namespace vorlix::service {
namespace {

using win::UniqueFile;

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
constexpr wchar_t kLongPathPrefix[] = L"\\\\?\\";
constexpr DWORD kNotPlainAttributes = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT;

// A reparse point at the end of the path is opened itself, not followed; a folder opens too
// (backup semantics), so that it is told from a name that does not exist.
UniqueFile OpenEntry(const std::wstring& path, DWORD access) {
  return UniqueFile(CreateFileW(path.c_str(), access | FILE_READ_ATTRIBUTES | SYNCHRONIZE, kShareAll, nullptr,
                                OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr));
}

std::wstring FinalPathOf(HANDLE entry) {
  std::vector<wchar_t> path(MAX_PATH + 1);
  for (;;) {
    const DWORD length =
        GetFinalPathNameByHandleW(entry, path.data(), static_cast<DWORD>(path.size()), FILE_NAME_NORMALIZED);
    if (length == 0) return std::wstring();
    if (length < path.size()) {
      std::wstring final(path.data(), length);
      if (final.compare(0, 4, kLongPathPrefix) == 0) final.erase(0, 4);
      return final;
    }
    path.resize(length + 1);
  }
}

// Paths as Windows compares them: letter case does not count.
bool SamePath(const std::wstring& a, const std::wstring& b) {
  return CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(), static_cast<int>(b.size()), TRUE) ==
         CSTR_EQUAL;
}

bool Gone(DWORD error) { return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND; }

// The entry's attributes and its final path: kNotOurs unless it is of the kind wanted and where
// its name says.
EntryState Check(HANDLE entry, const std::wstring& expectedFinalPath, bool wantFolder) {
  BY_HANDLE_FILE_INFORMATION information{};
  if (!GetFileInformationByHandle(entry, &information)) return EntryState::kUnopenable;
  const DWORD kind = information.dwFileAttributes & kNotPlainAttributes;
  if (kind != (wantFolder ? FILE_ATTRIBUTE_DIRECTORY : 0)) return EntryState::kNotOurs;
  const std::wstring final = FinalPathOf(entry);
  if (final.empty()) return EntryState::kUnopenable;
  return SamePath(final, expectedFinalPath) ? EntryState::kPlainFile : EntryState::kNotOurs;
}

}  // namespace

std::wstring FinalFolderPath(const std::wstring& folder) {
  const UniqueFile opened(CreateFileW(folder.c_str(), FILE_READ_ATTRIBUTES | SYNCHRONIZE, kShareAll, nullptr,
                                      OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  return opened ? FinalPathOf(opened.get()) : std::wstring();
}

PlainFile OpenPlainFile(const std::wstring& folder, const std::wstring& folderFinalPath,
                        const std::wstring& relativeName) {
  PlainFile file;
  file.handle = OpenEntry(folder + L"\\" + relativeName, DELETE);
  if (!file.handle) {
    file.state = Gone(GetLastError()) ? EntryState::kAbsent : EntryState::kUnopenable;
    return file;
  }
  file.state = folderFinalPath.empty() ? EntryState::kUnopenable
                                       : Check(file.handle.get(), folderFinalPath + L"\\" + relativeName, false);
  if (file.state != EntryState::kPlainFile) file.handle.reset();
  return file;
}

bool IsPlainFolder(const std::wstring& folder, const std::wstring& folderFinalPath, const std::wstring& name) {
  const UniqueFile entry = OpenEntry(folder + L"\\" + name, 0);
  return entry && !folderFinalPath.empty() &&
         Check(entry.get(), folderFinalPath + L"\\" + name, true) == EntryState::kPlainFile;
}

bool DeleteThrough(HANDLE file) {
  FILE_DISPOSITION_INFO disposition{};
  disposition.DeleteFile = TRUE;
  return SetFileInformationByHandle(file, FileDispositionInfo, &disposition, sizeof disposition) != FALSE;
}

bool MoveThrough(HANDLE file, const std::wstring& target) {
  // The name follows the structure in the same allocation.
  std::vector<unsigned char> buffer(sizeof(FILE_RENAME_INFO) + target.size() * sizeof(wchar_t));
  auto* rename = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
  rename->ReplaceIfExists = FALSE;
  rename->RootDirectory = nullptr;
  rename->FileNameLength = static_cast<DWORD>(target.size() * sizeof(wchar_t));
  target.copy(rename->FileName, target.size());
  rename->FileName[target.size()] = L'\0';
  return SetFileInformationByHandle(file, FileRenameInfo, rename, static_cast<DWORD>(buffer.size())) != FALSE;
}

}  // namespace vorlix::service
