#include "release_folder.h"

#include <windows.h>

#include <string>

#include "hook_library.h"
#include "plain_file.h"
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

// Made when the first library has to go there.
class SetAsideFolder {
 public:
  const std::wstring& Path() {
    if (!made_) {
      made_ = true;
      path_ = Make();
    }
    return path_;
  }
  bool Used() const { return used_; }
  void MarkUsed() { used_ = true; }

 private:
  static std::wstring Make() {
    wchar_t temp[MAX_PATH + 1] = {};
    const DWORD length = GetTempPathW(MAX_PATH + 1, temp);
    if (length == 0 || length > MAX_PATH) return std::wstring();
    const std::wstring parent(temp, length - 1);  // without its trailing backslash
    const std::wstring folder = parent + L"\\" + kSetAsideFolderName;
    if (!CreateDirectoryW(folder.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) return std::wstring();
    // A link of that name would take the libraries elsewhere, and the log-on command would delete there.
    if (!IsPlainFolder(parent, FinalFolderPath(parent), kSetAsideFolderName)) return std::wstring();
    return folder;
  }

  bool made_ = false;
  bool used_ = false;
  std::wstring path_;
};

std::wstring ProgramFolder() {
  const std::wstring program = hook::PathBesideProgram(L"");
  return program.empty() ? program : program.substr(0, program.size() - 1);
}

struct Released {
  bool done = true;      // every library deleted or moved out, or absent
  bool notOurs = false;  // a name that is not a plain file of this folder, left alone
};

// Deletes the library, or, when a program holds it, moves it to "<set aside>\<name>.<n>.old" (the
// companion's as "x86_<name>..."); only a plain file of this folder, and through its own handle.
void DeleteOrMoveOut(const std::wstring& relativeName, const std::wstring& folder, const std::wstring& folderFinal,
                     SetAsideFolder& setAside, Released& released) {
  const PlainFile file = OpenPlainFile(folder, folderFinal, relativeName);
  switch (file.state) {
    case EntryState::kAbsent:
      return;
    case EntryState::kNotOurs:
      released.notOurs = true;
      return;
    case EntryState::kUnopenable:
      released.done = false;
      return;
    case EntryState::kPlainFile:
      break;
  }
  if (DeleteThrough(file.handle.get())) return;
  if (!setAside.Path().empty()) {
    std::wstring flatName = relativeName;
    for (wchar_t& c : flatName) {
      if (c == L'\\') c = L'_';
    }
    for (unsigned copy = 1; copy <= kMostCopiesOfOneFile; ++copy) {
      const std::wstring target = setAside.Path() + L"\\" + flatName + L"." + std::to_wstring(copy) + L".old";
      if (MoveThrough(file.handle.get(), target)) {
        setAside.MarkUsed();
        return;
      }
      if (GetLastError() != ERROR_ALREADY_EXISTS && GetLastError() != ERROR_FILE_EXISTS) break;
    }
  }
  released.done = false;
}

// cmd.exe expands "%NAME%" in its command line, even within quotes, and "!NAME!" when delayed
// expansion is on: a folder spelled with a percent sign would name another folder. Delayed
// expansion is turned off; a folder with a percent sign gets no command, and its copies stay in
// the temporary folder. Only the copies are deleted, and the folder only once it is empty.
bool DeleteFolderAtNextLogOn(const std::wstring& folder) {
  if (folder.find(L'%') != std::wstring::npos) return false;
  wchar_t system[MAX_PATH + 1] = {};
  const UINT length = GetSystemDirectoryW(system, MAX_PATH + 1);
  if (length == 0 || length > MAX_PATH) return false;
  const std::wstring command = L"\"" + std::wstring(system, length) + L"\\cmd.exe\" /d /v:off /c del /f /q \"" + folder +
                               L"\\*" + hook::exports::kLibraryFileName + L".*.old\" & rd \"" + folder + L"\"";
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
  const std::wstring folder = ProgramFolder();
  const std::wstring folderFinal = FinalFolderPath(folder);
  SetAsideFolder setAside;
  Released released;
  for (const std::wstring& file : kHeldFiles) DeleteOrMoveOut(file, folder, folderFinal, setAside, released);
  if (setAside.Used() && !DeleteFolderAtNextLogOn(setAside.Path())) released.done = false;
  if (stopped == kExitStopTimedOut || stopped == kExitNoQuitEvent) return stopped;
  if (released.notOurs) return kExitNotOurFile;
  return released.done ? stopped : kExitSetAsideFailed;
}

}  // namespace vorlix::service
