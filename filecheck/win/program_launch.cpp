#include "program_launch.h"

#include "process_start.h"

namespace pkrverchk {
namespace {

// Where each program lies: in a folder below the one an environment variable names.
struct ProgramPlace {
  const wchar_t* folderVariable;
  const wchar_t* subfolder;  // null: the program lies in that folder itself
  const wchar_t* fileName;
};
constexpr ProgramPlace kPackageProgram{L"ProgramFiles", L"PKR", L"PKR.exe"};
constexpr ProgramPlace kEditorProgram{L"WinDir", nullptr, L"Notepad.exe"};

const ProgramPlace* PlaceOf(OpenAction action) {
  switch (action) {
    case OpenAction::OpenInPackage:
      return &kPackageProgram;
    case OpenAction::OpenInNotepad:
      return &kEditorProgram;
    case OpenAction::None:
      break;
  }
  return nullptr;
}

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
  const ProgramPlace* place = PlaceOf(action);
  if (place == nullptr) return std::nullopt;
  std::optional<std::wstring> folder = EnvironmentFolder(place->folderVariable);
  if (!folder) return std::nullopt;
  if (place->subfolder != nullptr) folder = JoinPath(std::move(*folder), place->subfolder);
  return JoinPath(std::move(*folder), place->fileName);
}

std::string ProgramName(OpenAction action) {
  const ProgramPlace* place = PlaceOf(action);
  std::string name;
  // The file names are plain ASCII.
  for (const wchar_t* c = place != nullptr ? place->fileName : L""; *c != L'\0'; ++c) name += static_cast<char>(*c);
  return name;
}

std::wstring ComposeCommandLine(const std::wstring& program, const std::wstring& path) {
  return QuotedArgument(program) + L" " + QuotedArgument(path);
}

DWORD StartProgram(const std::wstring& program, const std::wstring& commandLine) {
  const vorlix::win::StartedProcess started = vorlix::win::StartProcess(program, commandLine, SW_SHOWNORMAL);
  if (!started.process) return started.error;
  // The started program may bring its window to the front although it did not get the input.
  ::AllowSetForegroundWindow(started.id);
  return ERROR_SUCCESS;
}

}  // namespace pkrverchk
