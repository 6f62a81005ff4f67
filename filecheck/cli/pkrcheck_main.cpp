// Entry point of pkrcheck: the arguments as paths in the platform's own encoding.
#include <iostream>
#include <vector>

#include "current_regional_settings.h"
#include "pkrcheck.h"

#ifdef _WIN32
#include <windows.h>

int wmain(int argc, wchar_t** argv) {
  // Paths are printed as UTF-8; tell the console so.
  ::SetConsoleOutputCP(CP_UTF8);
#else
int main(int argc, char** argv) {
#endif
  std::vector<std::filesystem::path> arguments(argv + 1, argv + argc);
  return pkrverchk::RunPkrcheck(arguments, std::cout, std::cerr, pkrverchk::CurrentRegionalSettings());
}
