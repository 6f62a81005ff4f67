#include "release_folder.h"

#include <windows.h>

#include <string>

#include "hook_library.h"
#include "stop_service.h"
#include "unique_handle.h"

namespace vorlix::service {
namespace {

using win::UniqueKey;

// What a program keeps mapped after the service has ended: the hook library it was given. The
// companions' are held by the 32-bit programs (and on an ARM PC by the x64 ones).
const std::wstring kHeldFiles[] = {
    hook::exports::kLibraryFileName,
    std::wstring(hook::kX86Companion.folder) + L"\\" + hook::exports::kLibraryFileName,
    std::wstring(hook::kX64Companion.folder) + L"\\" + hook::exports::kLibraryFileName,
};
// In the user's own temporary folder, on the volume of the profile (a held file can be moved, but
// only within its volume), where no other account can write.
constexpr wchar_t kSetAsideFolderName[] = L"VorlixSetAside";
constexpr unsigned kMostCopiesOfOneFile = 1000;
// Windows deletes a RunOnce value as it runs the command, at the user's next log-on. The name is
// not the installer's (VorlixLeftovers), so neither removes the other's.
constexpr wchar_t kRunOnceKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\RunOnce";
constexpr wchar_t kRunOnceValue[] = L"VorlixSetAside";

std::wstring SetAsideFolder() {
  wchar_t temp[MAX_PATH + 1] = {};
  const DWORD length = GetTempPathW(MAX_PATH + 1, temp);
  if (length == 0 || length > MAX_PATH) return std::wstring();
  std::wstring folder = std::wstring(temp, length) + kSetAsideFolderName;
  if (!CreateDirectoryW(folder.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) return std::wstring();
  return folder;
}

bool Gone(DWORD error) { return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND; }

// Deletes the file, or, when a program holds it, moves it to "<folder>\<name>.<n>.old" (the
// companion's as "x86_<name>...").
bool DeleteOrMoveOut(const std::wstring& relativeName, const std::wstring& folder, bool& moved) {
  const std::wstring path = hook::PathBesideProgram(relativeName.c_str());
  if (DeleteFileW(path.c_str()) || Gone(GetLastError())) return true;
  if (folder.empty()) return false;
  std::wstring flatName = relativeName;
  for (wchar_t& c : flatName) {
    if (c == L'\\') c = L'_';
  }
  for (unsigned copy = 1; copy <= kMostCopiesOfOneFile; ++copy) {
    const std::wstring target = folder + L"\\" + flatName + L"." + std::to_wstring(copy) + L".old";
    if (MoveFileExW(path.c_str(), target.c_str(), 0)) {
      moved = true;
      return true;
    }
    if (GetLastError() != ERROR_ALREADY_EXISTS && GetLastError() != ERROR_FILE_EXISTS) return false;
  }
  return false;
}

bool DeleteFolderAtNextLogOn(const std::wstring& folder) {
  wchar_t system[MAX_PATH + 1] = {};
  const UINT length = GetSystemDirectoryW(system, MAX_PATH + 1);
  if (length == 0 || length > MAX_PATH) return false;
  const std::wstring command =
      L"\"" + std::wstring(system, length) + L"\\cmd.exe\" /d /c rd /s /q \"" + folder + L"\"";
  HKEY opened = nullptr;
  if (RegCreateKeyExW(HKEY_CURRENT_USER, kRunOnceKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &opened, nullptr) !=
      ERROR_SUCCESS) {
    return false;
  }
  const UniqueKey key(opened);
  const DWORD bytes = static_cast<DWORD>((command.size() + 1) * sizeof(wchar_t));
  return RegSetValueExW(key.get(), kRunOnceValue, 0, REG_SZ, reinterpret_cast<const BYTE*>(command.c_str()), bytes) ==
         ERROR_SUCCESS;
}

}  // namespace

ExitCode ReleaseProgramFolder() {
  const ExitCode stopped = StopServiceOfThisFolder();
  const std::wstring folder = SetAsideFolder();
  bool released = true;
  bool moved = false;
  for (const std::wstring& file : kHeldFiles) released = DeleteOrMoveOut(file, folder, moved) && released;
  if (moved) released = DeleteFolderAtNextLogOn(folder) && released;
  if (stopped == kExitStopTimedOut || stopped == kExitNoQuitEvent) return stopped;
  return released ? stopped : kExitSetAsideFailed;
}

}  // namespace vorlix::service
