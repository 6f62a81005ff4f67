#include "service_wait.h"

#include <vector>

#include "../wheel_service_probe.h"

namespace {

constexpr DWORD kServiceUpTimeoutMs = 10000;

}  // namespace

void PumpMessagesFor(DWORD ms) {
  const DWORD end = ::GetTickCount() + ms;
  while (static_cast<LONG>(end - ::GetTickCount()) > 0) {
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      ::TranslateMessage(&msg);
      ::DispatchMessageW(&msg);
    }
    ::Sleep(10);
  }
}

DWORD WaitForOneService() {
  using namespace wheel_service_probe;
  for (DWORD waited = 0; waited < kServiceUpTimeoutMs; waited += 50) {
    const std::vector<DWORD> running = ServiceProcesses();
    if (running.size() == 1 && QuitEventExists() && HookedServiceProcess() == running[0]) return running[0];
    PumpMessagesFor(50);
  }
  return 0;
}
