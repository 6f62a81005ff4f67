#include "service_controller.h"

#include <array>
#include <string>

#include "companion_status.h"
#include "hook_library.h"
#include "message_pump.h"
#include "mfc_generic_exception.h"
#include "process_start.h"
#include "resource.h"
#include "service_exit_message.h"
#include "service_folder.h"
#include "service_program.h"
#include "string_resource.h"
#include "system_function.h"
#include "win_app.h"

namespace {

namespace exports = vorlix::hook::exports;
using vorlix::win::StartedProcess;

constexpr DWORD kStartupWaitMs = 5000;

// Marks an operation as under way for as long as it runs, exceptions included.
class BusyScope {
 public:
  explicit BusyScope(bool& flag) : m_flag(flag) { m_flag = true; }
  BusyScope(const BusyScope&) = delete;
  BusyScope& operator=(const BusyScope&) = delete;
  ~BusyScope() { m_flag = false; }

 private:
  bool& m_flag;
};

// Mirrors the framework's private idle-kick message, which must not run while Stop waits.
constexpr UINT WM_KICKIDLE = 0x036A;

// Runs a command line from the string table. The program is named by its full path beside this
// one, as the hook library is loaded: with that file missing (half-way through an update, say),
// CreateProcessW would otherwise go on to the current folder and the search path. Throws error
// 125 when the process cannot be created.
StartedProcess RunCommand(UINT commandId) {
  // The command line is the text a 260-character buffer holds.
  std::array<wchar_t, MAX_PATH> commandLine{};
  ::lstrcpynW(commandLine.data(), LoadResourceString(commandId).c_str(), static_cast<int>(commandLine.size()));
  StartedProcess started = vorlix::win::StartProcess(ServiceFolderFile(exports::kServiceFileName), commandLine.data());
  if (!started.process) throw MfcGenericException(IDS_ERR_RUN_SERVICE);
  return started;
}

// Input and commands that would act on the sheet while the service is still going down.
bool IsDroppedWhileWaiting(UINT message) {
  switch (message) {
    case WM_KICKIDLE:
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
    case WM_CONTEXTMENU:
    case WM_COMMAND:
    case WM_SYSCOMMAND:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_MBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
    case WM_XBUTTONDOWN:
    case WM_XBUTTONUP:
    case WM_XBUTTONDBLCLK:
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONUP:
    case WM_NCLBUTTONDBLCLK:
    case WM_NCMBUTTONDOWN:
    case WM_NCMBUTTONUP:
    case WM_NCMBUTTONDBLCLK:
    case WM_NCRBUTTONDOWN:
    case WM_NCRBUTTONUP:
    case WM_NCRBUTTONDBLCLK:
    case WM_NCXBUTTONDOWN:
    case WM_NCXBUTTONUP:
    case WM_NCXBUTTONDBLCLK:
      return true;
    default:
      return false;
  }
}

// Dropped, or taken by the framework's pre-translation (a dialog's keys): not dispatched either way.
bool TakenWhileWaiting(MSG& msg) {
  if (IsDroppedWhileWaiting(msg.message)) return true;
  CWinApp* app = AfxGetApp();
  return app != nullptr && app->PreTranslateMessage(&msg) != FALSE;
}

}  // namespace

CServiceController& GetServiceController() {
  static CServiceController controller;
  return controller;
}

void SetServiceFolderForTesting(std::wstring folder) {
  CServiceController& controller = GetServiceController();
  controller.UnloadHookLibrary();
  controller.ForgetService();
  SetServiceFolderOverride(std::move(folder));
}

void CServiceController::Refresh() {
  // Killed or crashed, a service signals nothing: its process's end is its end.
  if (m_hServiceProcess && (!m_hServiceProcess.Runs() || m_hQuitEvent.IsSignalled())) ForgetService();
  if (!m_hServiceProcess && (m_hHookLib || LoadHookLibrary())) FindRunningService();
}

// Running is a process, never a name: any program can create the quit event or install a hook
// through our library. The service is the process our library records as the hook's installer,
// still running (the library checks it by its start time), and running vorlix_run.exe beside a
// library. Until it has its hook in, it does not count as running yet.
void CServiceController::FindRunningService() {
  vorlix::hook::InstallerProcess service =
      vorlix::hook::OpenInstallerProcess(m_pfnGetProcessID, vorlix::hook::kServiceProbeAccess);
  if (!service.handle || !vorlix::hook::RunsServiceProgram(service.handle.get())) return;
  // Its own event stops this service alone; the shared one would also stop a 32-bit service of
  // another folder that waits on it. A service without one (its name taken) has only the shared.
  constexpr DWORD kAccess = EVENT_MODIFY_STATE | SYNCHRONIZE;
  vorlix::win::UniqueEvent quit =
      vorlix::win::UniqueEvent::Open(vorlix::hook::ServiceQuitEventName(service.id).c_str(), kAccess);
  if (!quit) quit = vorlix::win::UniqueEvent::Open(exports::kQuitEventName, kAccess);
  if (!quit || quit.IsSignalled()) return;
  m_hQuitEvent = std::move(quit);
  m_hServiceProcess = std::move(service.handle);
  m_dwServicePid = service.id;
}

void CServiceController::ForgetService() {
  m_hQuitEvent.reset();
  m_hServiceProcess.reset();
  m_dwServicePid = 0;
}

// A library without both exports cannot tell whether the service runs: it counts as not running
// and is not kept. It is loaded by full path from the program's own folder, the one the service
// starts from, so no file of its name elsewhere on the search path is ever run.
bool CServiceController::LoadHookLibrary() {
  m_hHookLib.reset(::LoadLibraryW(ServiceFolderFile(exports::kLibraryFileName).c_str()));
  if (!m_hHookLib) return false;
  using vorlix::win::ExportedFunction;
  m_pfnGetQuitEventHandle =
      ExportedFunction<exports::GetQuitEventHandleFn>(m_hHookLib.get(), exports::kGetQuitEventHandleName);
  m_pfnGetProcessID = ExportedFunction<exports::GetProcessIdFn>(m_hHookLib.get(), exports::kGetProcessIdName);
  if (m_pfnGetQuitEventHandle == nullptr || m_pfnGetProcessID == nullptr) {
    UnloadHookLibrary();
    return false;
  }
  return true;
}

void CServiceController::UnloadHookLibrary() {
  m_pfnGetQuitEventHandle = nullptr;
  m_pfnGetProcessID = nullptr;
  m_hHookLib.reset();
}

bool CServiceController::IsRunning() {
  Refresh();
  return static_cast<bool>(m_hServiceProcess);
}

void CServiceController::Start() {
  Refresh();
  if (m_hServiceProcess) return;
  const ULONGLONG started = ::GetTickCount64();
  const StartedProcess service = RunCommand(IDS_SERVICE_COMMAND);
  // Whatever the outcome: a service that is slow to come up still counts as started.
  ::WaitForInputIdle(service.process.get(), kStartupWaitMs);
  AwaitHookOf(service, started + kStartupWaitMs);
  // One that ended at once says why by its exit status; the user learns what it means.
  DWORD exitCode = 0;
  if (service.process.ExitCode(exitCode)) {
    const std::wstring message = ServiceExitMessage(exitCode);
    if (!message.empty()) throw MfcGenericException(message);
    return;
  }
  const ULONGLONG waited = ::GetTickCount64() - started;
  if (waited < kStartupWaitMs) {
    AwaitCompanionOf(service.process, service.id, static_cast<DWORD>(kStartupWaitMs - waited));
  }
}

// The service takes its messages from its hook on, so being idle for input may come before it: the
// hook, or the service's end, is what Start waits for.
void CServiceController::AwaitHookOf(const StartedProcess& service, ULONGLONG deadline) {
  while (service.process.Runs() && (m_pfnGetProcessID == nullptr || m_pfnGetProcessID() != service.id) &&
         ::GetTickCount64() < deadline) {
    service.process.Wait(exports::kPollIntervalMs);
  }
}

void CServiceController::Stop() {
  Refresh();
  if (!m_hServiceProcess) return;
  const BusyScope busy(m_bBusy);
  UnloadHookLibrary();
  m_hQuitEvent.Set();
  WaitForServiceEnd(m_hServiceProcess);
  ForgetService();
}

// A service that outlives the wait has been asked to stop all the same; the sheet must not hang
// on it (nor on an installer that is not a service at all).
void CServiceController::WaitForServiceEnd(const vorlix::win::UniqueProcess& process) {
  const HANDLE service = process.get();
  const ULONGLONG deadline = ::GetTickCount64() + exports::kServiceStopWaitMs;
  LONG idleCount = 0;
  const auto idle = [&idleCount] {
    CWinApp* app = AfxGetApp();
    if (app != nullptr && app->OnIdle(idleCount++)) return true;
    idleCount = 0;
    return false;
  };
  MSG msg;
  // Nothing posts a quit to this program while its sheet is up (the sheet ends by its buttons, a
  // session's end comes as WM_QUERYENDSESSION): one taken here goes the way of the dropped input,
  // and the wait goes on.
  for (ULONGLONG now = ::GetTickCount64();; now = ::GetTickCount64()) {
    const DWORD left = now < deadline ? static_cast<DWORD>(deadline - now) : 0;
    using vorlix::win::WaitOutcome;
    if (vorlix::win::WaitDispatching(&service, 1, left, TakenWhileWaiting, idle, msg) != WaitOutcome::kQuit) return;
  }
}

bool CServiceController::PumpOneFiltered() {
  MSG msg;
  // A quit is taken and dropped, as during the wait.
  return vorlix::win::PumpOneMessage(TakenWhileWaiting, msg) != vorlix::win::Pumped::kNothing;
}

void CServiceController::RestoreDefaults() {
  Refresh();
  const bool wasRunning = static_cast<bool>(m_hServiceProcess);
  Stop();
  const RestoreOutcome outcome = RunRestore();
  // A restore still under way may yet write the defaults: a service started now would load the
  // settings half written.
  if (outcome == RestoreOutcome::kUnfinished) throw MfcGenericException(IDS_ERR_RESTORE_UNFINISHED);
  if (wasRunning) Start();
  if (outcome == RestoreOutcome::kFailed) throw MfcGenericException(IDS_ERR_RESTORE_FAILED);
}

// Nothing is handled during this wait: the restore run is short and shows nothing. It is bounded
// like Stop, so a restore run that hangs does not take the sheet with it.
CServiceController::RestoreOutcome CServiceController::RunRestore() const {
  const StartedProcess restore = RunCommand(IDS_RESTORE_COMMAND);
  if (!restore.process.Wait(m_dwRestoreWaitMs)) return RestoreOutcome::kUnfinished;
  DWORD exitCode = 0;
  if (!restore.process.ExitCode(exitCode) || exitCode != 0) return RestoreOutcome::kFailed;
  return RestoreOutcome::kDone;
}
