#include "program_launch.h"

#include <vector>

#include "unique_handle.h"

namespace pkrverchk {
namespace {

constexpr wchar_t kPackageFolderVariable[] = L"ProgramFiles";
constexpr wchar_t kPackageProgram[] = L"PKR\\PKR.exe";
constexpr wchar_t kEditorFolderVariable[] = L"WinDir";
constexpr wchar_t kEditorProgram[] = L"Notepad.exe";

std::optional<std::wstring> EnvironmentFolder(const wchar_t* name) {
  const DWORD size = ::GetEnvironmentVariableW(name, nullptr, 0);
  if (size == 0) return std::nullopt;
  std::wstring value(size, L'\0');
  const DWORD length = ::GetEnvironmentVariableW(name, value.data(), size);
  if (length == 0 || length >= size) return std::nullopt;
  value.resize(length);
  return value;
}

std::wstring JoinPath(std::wstring folder, const wchar_t* name) {
  if (!folder.empty() && folder.back() != L'\\' && folder.back() != L'/') folder += L'\\';
  return folder + name;
}

// In quotes, as the C run time's argument split reads them back: backslashes before a quote, or
// before the closing one, are doubled, and a quote inside is escaped.
std::wstring QuotedArgument(const std::wstring& text) {
  std::wstring quoted = L"\"";
  std::size_t backslashes = 0;
  for (const wchar_t c : text) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    quoted.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
    backslashes = 0;
    quoted += c;
  }
  quoted.append(2 * backslashes, L'\\');
  return quoted + L"\"";
}

}  // namespace

std::optional<std::wstring> ProgramForAction(OpenAction action) {
  const wchar_t* variable = nullptr;
  const wchar_t* program = nullptr;
  switch (action) {
    case OpenAction::OpenInPackage:
      variable = kPackageFolderVariable;
      program = kPackageProgram;
      break;
    case OpenAction::OpenInNotepad:
      variable = kEditorFolderVariable;
      program = kEditorProgram;
      break;
    case OpenAction::None:
      return std::nullopt;
  }
  const std::optional<std::wstring> folder = EnvironmentFolder(variable);
  if (!folder) return std::nullopt;
  return JoinPath(*folder, program);
}

std::wstring ComposeCommandLine(const std::wstring& program, const std::wstring& path) {
  return QuotedArgument(program) + L" " + QuotedArgument(path);
}

DWORD StartProgram(const std::wstring& program, const std::wstring& commandLine) {
  // CreateProcessW may write into the command line, so it gets a copy of its own.
  std::vector<wchar_t> line(commandLine.begin(), commandLine.end());
  line.push_back(L'\0');
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = SW_SHOWNORMAL;
  PROCESS_INFORMATION started{};
  if (!::CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &started)) {
    return ::GetLastError();
  }
  // The started program may bring its window to the front although it did not get the input.
  ::AllowSetForegroundWindow(started.dwProcessId);
  vorlix::win::UniqueKernelHandle process(started.hProcess);
  vorlix::win::UniqueKernelHandle thread(started.hThread);
  return ERROR_SUCCESS;
}

}  // namespace pkrverchk
