// Entry point of pkrcheck: the arguments as paths in the platform's own encoding.
#include <iostream>
#include <vector>

#include "console_code_page.h"
#include "current_regional_settings.h"
#include "pkrcheck.h"

#ifdef _WIN32
#include <windows.h>

#include "library_search.h"

int wmain(int argc, wchar_t** argv) {
  vorlix::win::RestrictLibrarySearchToSystem();
  // Paths are printed as UTF-8; tell the console so, for as long as the tool runs.
  const pkrverchk::ConsoleOutputCodePage utf8(CP_UTF8);
#else
#include <csignal>

int main(int argc, char** argv) {
  // A reader that went away is an output failure the tool reports, not a silent death.
  std::signal(SIGPIPE, SIG_IGN);
#endif
  std::vector<std::filesystem::path> arguments(argv + 1, argv + argc);
  return pkrverchk::RunPkrcheck(arguments, std::cout, std::cerr, pkrverchk::CurrentRegionalSettings());
}
