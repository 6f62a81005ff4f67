/*
 * AfxGetApp returns the application object constructed last, or null once that object is
 * destroyed.
 */
#include "win_app.h"

namespace {
CWinApp* g_app = nullptr;
}

CWinApp::CWinApp() { g_app = this; }
CWinApp::~CWinApp() {
  if (g_app == this) g_app = nullptr;
}
BOOL CWinApp::PreTranslateMessage(MSG*) { return FALSE; }
BOOL CWinApp::OnIdle(LONG) { return FALSE; }
CWinApp* AfxGetApp() { return g_app; }
