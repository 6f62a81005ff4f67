#include "window_classes_page.h"

#include <algorithm>

#include "add_wnd_class.h"
#include "resource.h"
#include "settings_schema.h"
#include "string_resource.h"
#include "wide_text.h"
#include "window_dc.h"

namespace {

using vorlix::win::ToUtf16;
using vorlix::win::ToWide;

const HelpIdPair kHelpIds[] = {
    {IDC_WNDCLASS_LIST, 0x800903EC},
    {0, 0},
};

// Room kept free beside the vertical scroll bar.
constexpr int kColumnMargin = 10;

ListPageLayout WindowClassesLayout() {
  return {IDD_WNDCLASSES,
          IDC_WNDCLASS_LIST,
          IDC_WNDCLASS_ADD,
          IDC_WNDCLASS_DELETE,
          IDC_WNDCLASS_EDIT,
          vorlix::win::Wide(vorlix::schema::kSpecialWndClassesSubkey),
          kHelpIds,
          IDS_ERR_DUPLICATE_CLASS_ADD,
          IDS_ERR_DUPLICATE_CLASS_CHANGE};
}

vorlix::cfg::WndClassRule RuleFromDialog(const CAddWndClass& dialog) {
  return {ToUtf16(dialog.m_strClassName),
          vorlix::cfg::PackRuleFlags(dialog.m_nWheelMode, dialog.m_bTranslate != 0, dialog.m_nFocusMode)};
}

}  // namespace

CWindowClassesPage::CWindowClassesPage()
    : CSortedListPage(WindowClassesLayout()),
      m_strAlways(LoadResourceString(IDS_WORD_ALWAYS)),
      m_strIfScrollBar(LoadResourceString(IDS_WORD_IFSCROLLBAR)),
      m_strNever(LoadResourceString(IDS_WORD_NEVER)),
      m_strTranslate(LoadResourceString(IDS_WORD_TRANSLATE)) {}

void CWindowClassesPage::SetupColumns() {
  m_list.InsertColumn(0, LoadResourceString(IDS_COLUMN_NAME).c_str(), LVCFMT_LEFT, -1, 0);
  m_list.InsertColumn(1, LoadResourceString(IDS_COLUMN_WHEELABLE).c_str(), LVCFMT_LEFT, -1, 1);

  // The widest usual Wheelable text decides that column's width.
  const std::wstring sample = FormatFlags(vorlix::schema::SWC_IFSCROLLBAR | vorlix::schema::SWC_TRANSLATE);
  SIZE extent{};
  {
    const vorlix::win::WindowDC dc(m_list.m_hWnd);
    ::GetTextExtentPoint32W(dc.get(), sample.c_str(), static_cast<int>(sample.size()), &extent);
  }
  RECT client{};
  ::GetClientRect(m_list.m_hWnd, &client);
  const int width = client.right - ::GetSystemMetrics(SM_CXVSCROLL) - kColumnMargin - client.left;
  const int nameWidth = std::max(width / 2, width - static_cast<int>(extent.cx));
  m_list.SetColumnWidth(0, nameWidth);
  m_list.SetColumnWidth(1, width - nameWidth);
}

std::wstring CWindowClassesPage::GetCellText(std::size_t index, int column) const {
  const vorlix::cfg::WndClassRule& rule = m_entries[index];
  return column == 0 ? ToWide(rule.className) : FormatFlags(rule.flags);
}

std::wstring CWindowClassesPage::FormatFlags(std::uint32_t flags) const {
  const vorlix::cfg::Text always = ToUtf16(m_strAlways);
  const vorlix::cfg::Text ifScrollBar = ToUtf16(m_strIfScrollBar);
  const vorlix::cfg::Text never = ToUtf16(m_strNever);
  const vorlix::cfg::Text translate = ToUtf16(m_strTranslate);
  const vorlix::cfg::Text focus = ToUtf16(LoadResourceString(IDS_WORD_FOCUS));
  const vorlix::cfg::Text noFocus = ToUtf16(LoadResourceString(IDS_WORD_NOFOCUS));
  return ToWide(vorlix::cfg::FormatRuleFlags(flags, {always, ifScrollBar, never, translate, focus, noFocus}));
}

void CWindowClassesPage::AddFromDialog() {
  CAddWndClass dialog(IDS_TITLE_ADD, CString(), vorlix::schema::SWC_ALWAYS);
  if (dialog.DoModal() != IDOK) return;
  AddEntry(RuleFromDialog(dialog));
}

void CWindowClassesPage::EditFromDialog(std::size_t index) {
  const vorlix::cfg::WndClassRule& rule = m_entries[index];
  CAddWndClass dialog(IDS_TITLE_EDIT, ToWide(rule.className), rule.flags);
  if (dialog.DoModal() != IDOK) return;
  ChangeEntry(index, RuleFromDialog(dialog));
}
