#include "modal_owner.h"

#include "win_app.h"
#include "wnd.h"

HWND AfxGetModalOwner(const CWnd* parent) {
  HWND window = parent != nullptr ? parent->m_hWnd : nullptr;
  if (window == nullptr) {
    const CWinApp* app = AfxGetApp();
    if (app != nullptr && app->m_pMainWnd != nullptr) window = app->m_pMainWnd->m_hWnd;
  }
  if (window == nullptr || !::IsWindow(window)) return nullptr;
  const HWND topLevel = ::GetAncestor(window, GA_ROOT);
  // A hidden main window (a sheet being ended) still owns; its popup is the window in front.
  return ::GetLastActivePopup(topLevel != nullptr ? topLevel : window);
}
