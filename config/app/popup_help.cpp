#include "popup_help.h"

#include "html_help.h"

namespace {

const HelpIdPair* FindRow(const HelpIdPair* table, int controlId) {
  for (const HelpIdPair* row = table; row != nullptr && row->controlId != 0; ++row) {
    if (row->controlId == static_cast<std::uint32_t>(controlId)) return row;
  }
  return nullptr;
}

}  // namespace

BOOL ShowHelpPopup(const HELPINFO& helpInfo, LPCWSTR popupSource, const HelpIdPair* table) {
  // Help for menus and anything but a control is not ours to show.
  if (helpInfo.iContextType != HELPINFO_WINDOW) return TRUE;
  const HelpIdPair* row = FindRow(table, helpInfo.iCtrlId);
  if (row == nullptr) return TRUE;

  HH_POPUP popup{};
  popup.cbStruct = sizeof(popup);
  popup.hinst = nullptr;
  popup.idString = row->popupTextId;
  popup.pszText = nullptr;
  popup.pt = {-1, -1};
  popup.clrForeground = static_cast<COLORREF>(-1);
  popup.clrBackground = static_cast<COLORREF>(-1);
  popup.rcMargins = {-1, -1, -1, -1};
  popup.pszFont = L"Verdana, 8";
  const HWND shown = CallHtmlHelp(static_cast<HWND>(helpInfo.hItemHandle), popupSource, HH_DISPLAY_TEXT_POPUP,
                                  reinterpret_cast<DWORD_PTR>(&popup));
  return shown != nullptr ? TRUE : FALSE;
}
