#include "cfg_app.h"

#include <commctrl.h>

#include "cfg_property_sheet.h"
#include "message_box.h"
#include "resource.h"
#include "supported_windows.h"

namespace {

constexpr const wchar_t* kPopupHelpTopic = L"::/popup.txt";

}  // namespace

CCfgApp::CCfgApp() : CWinApp(nullptr) {
  EnableHtmlHelp();
  m_strPopupHelpPath = m_strHelpFilePath + kPopupHelpTopic;
}

std::span<const CWinApp::CommandEntry> CCfgApp::GetCommandMap() const {
  static const CommandEntry map[] = {{ID_HELP, &CCfgApp::OnHelp}};
  return map;
}

BOOL CCfgApp::ShowControlHelp(const HELPINFO* helpInfo, const HelpIdPair* table) const {
  return helpInfo != nullptr ? ShowHelpPopup(*helpInfo, m_strPopupHelpPath.c_str(), table) : TRUE;
}

BOOL CCfgApp::InitInstance() {
  ::InitCommonControls();
  CWinApp::InitInstance();
  if (!IsSupportedWindows()) {
    AfxMessageBox(IDS_UNSUPPORTED_WINDOWS, MB_OK, 0);
    return FALSE;
  }
  CCfgPropertySheet sheet(AFX_IDS_APP_TITLE, nullptr, 0);
  m_pMainWnd = &sheet;
  sheet.DoModal();
  m_pMainWnd = nullptr;
  return FALSE;
}
