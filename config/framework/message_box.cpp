#include "message_box.h"

#include "exception.h"
#include "framework_ids.h"
#include "module_file_name.h"
#include "string_resource.h"
#include "win_app.h"
#include "wnd.h"

namespace {

MessageBoxResponder& Responder() {
  static MessageBoxResponder responder;
  return responder;
}

// The title from the string table; without it the executable's own name, as a box must still show.
std::wstring ApplicationTitle() {
  try {
    return LoadResourceString(AFX_IDS_APP_TITLE);
  } catch (const CException&) {
  }
  std::wstring name = vorlix::win::ModuleFileName();
  const std::size_t slash = name.find_last_of(L"\\/");
  if (slash != std::wstring::npos) name.erase(0, slash + 1);
  const std::size_t dot = name.rfind(L'.');
  if (dot != std::wstring::npos) name.erase(dot);
  return name;
}

// The box is modal to whatever window of this thread is active, so it cannot hide behind it; with
// none active, to the program's main window.
HWND OwnerWindow() {
  if (const HWND active = ::GetActiveWindow()) return active;
  const CWinApp* app = AfxGetApp();
  return (app != nullptr && app->m_pMainWnd != nullptr) ? app->m_pMainWnd->GetSafeHwnd() : nullptr;
}

}  // namespace

// helpId is accepted for the framework's signature; the program has no help topics for its boxes.
int AfxMessageBox(LPCWSTR text, UINT type, UINT /*helpId*/) {
  const std::wstring body = text != nullptr ? text : L"";
  const std::wstring caption = ApplicationTitle();
  const HWND owner = OwnerWindow();
  if (const MessageBoxResponder& responder = Responder()) return responder(owner, body, caption, type);
  return ::MessageBoxW(owner, body.c_str(), caption.c_str(), type);
}

int AfxMessageBox(UINT stringId, UINT type, UINT helpId) {
  const std::wstring text = LoadResourceString(stringId);
  return AfxMessageBox(text.c_str(), type, helpId);
}

void SetMessageBoxResponderForTesting(MessageBoxResponder responder) { Responder() = std::move(responder); }
