// The real pkrcheck.exe in a console: it writes UTF-8 there, and the console, which the shell
// keeps using after the tool, gets its own output code page back.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "module_file_name.h"

namespace pkrverchk {
namespace {

std::filesystem::path Tool() {
  return std::filesystem::path(vorlix::win::ModuleFileName()).parent_path() / L"pkrcheck.exe";
}

DWORD RunTool(const std::wstring& arguments) {
  std::wstring commandLine = L"\"" + Tool().wstring() + L"\" " + arguments;
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!::CreateProcessW(Tool().c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process)) {
    return ::GetLastError() | 0x80000000u;
  }
  ::WaitForSingleObject(process.hProcess, 30000);
  DWORD exitCode = 0;
  ::GetExitCodeProcess(process.hProcess, &exitCode);
  ::CloseHandle(process.hThread);
  ::CloseHandle(process.hProcess);
  return exitCode;
}

TEST(PkrcheckConsole, TheConsolesOutputCodePageIsPutBackWhenTheToolEnds) {
  // Under ctest the process has standard handles but no console of its own; Wine then makes one
  // only after the process has let go of what it had.
  if (::GetConsoleOutputCP() == 0) {
    ::FreeConsole();
    ASSERT_TRUE(::AllocConsole());
  }
  constexpr UINT kShellCodePage = 850;
  ASSERT_TRUE(::SetConsoleOutputCP(kShellCodePage));
  for (const wchar_t* arguments : {L"--version", L"no-such-file.pkd", L"--no-such-option"}) {
    SCOPED_TRACE(arguments);
    EXPECT_GT(0x80000000u, RunTool(arguments));
    EXPECT_EQ(kShellCodePage, ::GetConsoleOutputCP());
  }
}

}  // namespace
}  // namespace pkrverchk
