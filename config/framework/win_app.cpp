#include "win_app.h"

#include "dispatch_guard.h"
#include "framework_ids.h"
#include "html_help.h"
#include "module_file_name.h"
#include "string_resource.h"
#include "wnd.h"

namespace {

CWinApp* g_app = nullptr;


std::wstring WithExtension(std::wstring path, const wchar_t* extension) {
  const std::size_t slash = path.find_last_of(L"\\/");
  const std::size_t dot = path.rfind(L'.');
  if (dot != std::wstring::npos && (slash == std::wstring::npos || dot > slash)) path.erase(dot);
  return path + extension;
}

// The title string when the resources have one; it must not throw while the program starts.
std::wstring DefaultAppName() {
  const wchar_t* text = nullptr;
  const int length = ::LoadStringW(AfxGetResourceHandle(), AFX_IDS_APP_TITLE, reinterpret_cast<LPWSTR>(&text), 0);
  return length > 0 && text != nullptr ? std::wstring(text, static_cast<std::size_t>(length)) : std::wstring();
}

}  // namespace

CWinApp::CWinApp(LPCWSTR appName)
    : m_strAppName(appName != nullptr ? appName : DefaultAppName()),
      m_strHelpFilePath(WithExtension(vorlix::win::ModuleFileName(), L".HLP")),
      m_pPreviousApp(g_app) {
  g_app = this;
}

CWinApp::~CWinApp() {
  // An application object made for a while (a tool run inside another) hands the program back.
  if (g_app == this) g_app = m_pPreviousApp;
}

BOOL CWinApp::InitInstance() { return TRUE; }

int CWinApp::ExitInstance() { return m_nExitCode; }

int CWinApp::Run() {
  MSG msg{};
  LONG idleCount = 0;
  for (;;) {
    while (!::PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
      if (!OnIdle(idleCount++)) break;
    }
    const BOOL got = ::GetMessageW(&msg, nullptr, 0, 0);
    if (got == 0 || got == -1) break;
    if (!PreTranslateMessage(&msg)) {
      ::TranslateMessage(&msg);
      ::DispatchMessageW(&msg);
    }
    idleCount = 0;
  }
  m_nExitCode = static_cast<int>(msg.wParam);
  return ExitInstance();
}

BOOL CWinApp::PreTranslateMessage(MSG* msg) {
  // From the window the message is for up to the top-level window: the innermost object that
  // knows the message (a dialog's keyboard navigation) takes it.
  for (HWND window = msg->hwnd; window != nullptr; window = ::GetParent(window)) {
    if (CWnd* object = CWnd::FromHandlePermanent(window); object != nullptr && object->PreTranslateMessage(msg)) {
      return TRUE;
    }
    if ((::GetWindowLongPtrW(window, GWL_STYLE) & WS_CHILD) == 0) break;
  }
  return FALSE;
}

BOOL CWinApp::OnIdle(LONG /*count*/) {
  // The framework keeps no idle work of its own (no command-UI updates, no temporary objects).
  return FALSE;
}

bool CWinApp::OnCmdMsg(UINT id) {
  for (const CommandEntry& entry : GetCommandMap()) {
    if (entry.id == id) {
      (this->*entry.handler)();
      return true;
    }
  }
  return false;
}

bool CWinApp::HandlesCommand(UINT id) const {
  for (const CommandEntry& entry : GetCommandMap()) {
    if (entry.id == id) return true;
  }
  return false;
}

void CWinApp::EnableHtmlHelp() { m_strHelpFilePath = WithExtension(vorlix::win::ModuleFileName(), L".CHM"); }

void CWinApp::HtmlHelp(DWORD_PTR context) {
  const HWND owner = m_pMainWnd != nullptr ? m_pMainWnd->m_hWnd : ::GetActiveWindow();
  CallHtmlHelp(owner, m_strHelpFilePath.c_str(), context != 0 ? HH_HELP_CONTEXT : HH_DISPLAY_TOPIC, context);
}

void CWinApp::OnHelp() {
  // The active window of the program knows its topic; a sheet answers for its current page.
  CWnd* window = CWnd::FromHandlePermanent(::GetActiveWindow());
  if (window == nullptr) window = m_pMainWnd;
  HtmlHelp(window != nullptr ? window->GetHelpContext() : 0);
}

CWinApp* AfxGetApp() { return g_app; }

int AfxWinMain() {
  CWinApp* app = AfxGetApp();
  if (app == nullptr) return kExitStartupFailed;
  return GuardedStartup([app] {
    // FALSE ends the program at once: a dialog-based program has run its only window by then.
    if (!app->InitInstance()) return app->ExitInstance();
    return app->Run();
  });
}
