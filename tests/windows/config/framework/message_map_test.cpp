// Message maps: a control's own notifications come back to it (reflection), and a list's
// notifications reach the handler its page binds them to.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <string>

#include "data_exchange.h"
#include "dialog.h"
#include "list_ctrl.h"
#include "property_page.h"
#include "property_sheet.h"
#include "resource.h"
#include "static_ctrl.h"
#include "ui_test_support.h"
#include "window_dc.h"

namespace {

constexpr COLORREF kLinkBlue = 0x00FF0000;

// A label that handles its own click and colour, as a link does.
class CClickableLabel : public CStatic {
 public:
  bool OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
  int m_nClicks = 0;

 private:
  void OnClicked() { ++m_nClicks; }
  HBRUSH OnCtlColor(HDC dc) {
    ::SetTextColor(dc, kLinkBlue);
    return static_cast<HBRUSH>(::GetStockObject(NULL_BRUSH));
  }
  static const MessageMapEntry kMessageMap[];
};

const MessageMapEntry CClickableLabel::kMessageMap[] = {
    OnReflectedCommand<&CClickableLabel::OnClicked>(STN_CLICKED),
    OnReflectedCtlColor<&CClickableLabel::OnCtlColor>(WM_CTLCOLORSTATIC),
};

bool CClickableLabel::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  return DispatchMessageMap(kMessageMap, *this, message, wParam, lParam, result) ||
         CStatic::OnWndMsg(message, wParam, lParam, result);
}

class CLabelDialog : public CDialog {
 public:
  CLabelDialog() : CDialog(IDD_ABOUTBOX) {}
  CClickableLabel m_link;

 protected:
  void DoDataExchange(CDataExchange* dx) override { DDX_Control(dx, IDC_LINK, m_link); }
};

TEST(ReflectionTest, TheLabelAnswersItsOwnClickAndColour) {
  CLabelDialog dialog;
  int clicksAfterMouse = 0;
  LRESULT brush = 0;
  COLORREF color = 0;
  RunModalWithSteps([&] { return dialog.DoModal(); }, {[&](HWND window) {
                      const HWND link = ::GetDlgItem(window, IDC_LINK);
                      ::SendMessageW(link, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
                      ::SendMessageW(link, WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
                      clicksAfterMouse = dialog.m_link.m_nClicks;
                      const vorlix::win::WindowDC dc(link);
                      brush = ::SendMessageW(window, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc.get()),
                                             reinterpret_cast<LPARAM>(link));
                      color = ::GetTextColor(dc.get());
                    }});
  EXPECT_GE(clicksAfterMouse, 1);
  EXPECT_EQ(brush, reinterpret_cast<LRESULT>(::GetStockObject(NULL_BRUSH)));
  EXPECT_EQ(color, kLinkBlue);
}

// A virtual list whose page produces the cell texts on demand.
class CListPage : public CPropertyPage {
 public:
  CListPage() : CPropertyPage(IDD_WNDCLASSES) {}
  bool OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
  CListCtrl m_list;
  int m_nAsked = 0;

 protected:
  void DoDataExchange(CDataExchange* dx) override { DDX_Control(dx, IDC_WNDCLASS_LIST, m_list); }
  BOOL OnInitDialog() override {
    CPropertyPage::OnInitDialog();
    m_list.InsertColumn(0, L"Name", LVCFMT_LEFT, 100, 0);
    m_list.SetItemCountEx(3);
    return TRUE;
  }

 private:
  void OnGetDispInfo(NMHDR* header, LRESULT* result) {
    ++m_nAsked;
    auto* info = reinterpret_cast<NMLVDISPINFOW*>(header);
    const std::wstring text = L"row " + std::to_wstring(info->item.iItem);
    if ((info->item.mask & LVIF_TEXT) != 0 && info->item.cchTextMax > 0) {
      ::lstrcpynW(info->item.pszText, text.c_str(), info->item.cchTextMax);
    }
    *result = 0;
  }
  static const MessageMapEntry kMessageMap[];
};

const MessageMapEntry CListPage::kMessageMap[] = {
    OnNotify<&CListPage::OnGetDispInfo>(IDC_WNDCLASS_LIST, LVN_GETDISPINFOW),
};

bool CListPage::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  return DispatchMessageMap(kMessageMap, *this, message, wParam, lParam, result) ||
         CPropertyPage::OnWndMsg(message, wParam, lParam, result);
}

TEST(ListNotificationTest, TheVirtualListAsksThePageForItsCells) {
  CPropertySheet sheet(AFX_IDS_APP_TITLE);
  CListPage page;
  sheet.AddPage(&page);
  std::wstring cell;
  RunModalWithSteps([&] { return sheet.DoModal(); }, {[&](HWND) {
                      wchar_t text[32] = {};
                      LVITEMW item{};
                      item.iSubItem = 0;
                      item.pszText = text;
                      item.cchTextMax = 32;
                      page.m_list.SendMessage(LVM_GETITEMTEXTW, 2, reinterpret_cast<LPARAM>(&item));
                      cell = text;
                    }});
  EXPECT_EQ(cell, L"row 2");
  EXPECT_GE(page.m_nAsked, 1);
}

}  // namespace
