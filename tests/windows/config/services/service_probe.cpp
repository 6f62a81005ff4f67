// Runs the program's service controller in whatever folder it was copied to, so the tests can
// arrange a folder without the hook library or the service. Each argument is one operation;
// each prints one line: isrunning, start, stop, restore; "quickrestore" is restore with a wait of
// two seconds for the restore run.
#include <windows.h>

#include <cstdio>
#include <string>

#include "controller_test_access.h"
#include "exception.h"
#include "hook_exports.h"
#include "mfc_generic_exception.h"
#include "service_controller.h"

namespace {

constexpr int kExitUsage = 2;
constexpr DWORD kQuickRestoreWaitMs = 2000;

std::string Describe(const CException& e) {
  wchar_t text[512];
  e.GetErrorMessage(text, 512);
  std::string narrow;
  for (const wchar_t* p = text; *p != L'\0'; ++p) narrow += *p < 0x80 ? static_cast<char>(*p) : '?';
  return (dynamic_cast<const MfcGenericException*>(&e) != nullptr ? "error:" : "other-error:") + narrow;
}

template <typename Operation>
void Run(const char* name, Operation operation) {
  std::string outcome = "ok";
  try {
    operation();
  } catch (const CException& e) {
    outcome = Describe(e);
  }
  std::printf("%s=%s\n", name, outcome.c_str());
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  CServiceController& controller = GetServiceController();
  for (int i = 1; i < argc; ++i) {
    const std::wstring op = argv[i];
    if (op == L"isrunning") {
      const bool running = controller.IsRunning();
      std::printf("isrunning=%d loaded=%d\n", running ? 1 : 0, ::GetModuleHandleW(vorlix::hook::exports::kLibraryFileName) != nullptr ? 1 : 0);
    } else if (op == L"start") {
      Run("start", [&] { controller.Start(); });
    } else if (op == L"stop") {
      Run("stop", [&] { controller.Stop(); });
    } else if (op == L"restore") {
      Run("restore", [&] { controller.RestoreDefaults(); });
    } else if (op == L"quickrestore") {
      ServiceControllerTestAccess::SetRestoreWait(controller, kQuickRestoreWaitMs);
      Run("restore", [&] { controller.RestoreDefaults(); });
    } else {
      return kExitUsage;
    }
    std::fflush(stdout);
  }
  return 0;
}
