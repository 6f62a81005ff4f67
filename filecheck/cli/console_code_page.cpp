#include "console_code_page.h"

#ifdef _WIN32
#include <windows.h>

#include <iostream>

namespace pkrverchk {
namespace {

// The console outlives the tool and is shared with the shell: what the tool changed, it puts back.
UINT g_savedCodePage = 0;

void PutBack() {
  if (g_savedCodePage != 0) ::SetConsoleOutputCP(g_savedCodePage);
}

// Runs on its own thread; returning FALSE lets the default handler end the process.
BOOL WINAPI OnConsoleEvent(DWORD) {
  PutBack();
  return FALSE;
}

}  // namespace

ConsoleOutputCodePage::ConsoleOutputCodePage(unsigned codePage) {
  g_savedCodePage = ::GetConsoleOutputCP();
  if (g_savedCodePage == 0) return;  // no console
  ::SetConsoleCtrlHandler(&OnConsoleEvent, TRUE);
  ::SetConsoleOutputCP(codePage);
}

ConsoleOutputCodePage::~ConsoleOutputCodePage() {
  if (g_savedCodePage == 0) return;
  // What is still buffered was written for the tool's code page.
  std::cout.flush();
  PutBack();
  ::SetConsoleCtrlHandler(&OnConsoleEvent, FALSE);
}

}  // namespace pkrverchk
#else
namespace pkrverchk {
ConsoleOutputCodePage::ConsoleOutputCodePage(unsigned) {}
ConsoleOutputCodePage::~ConsoleOutputCodePage() = default;
}  // namespace pkrverchk
#endif
