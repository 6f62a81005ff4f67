#include "programs_page.h"

#include "add_program.h"
#include "resource.h"
#include "settings_schema.h"
#include "string_resource.h"
#include "wide_text.h"
#include "window_dc.h"

namespace {

using vorlix::win::ToUtf16;
using vorlix::win::ToWide;

const HelpIdPair kHelpIds[] = {
    {IDC_PROGRAM_LIST, 0x808303F2},
    {0, 0},
};

// The Path column holds about twenty average characters; the Name column takes the rest.
constexpr int kPathColumnChars = 20;
// Room kept free beside the vertical scroll bar.
constexpr int kColumnMargin = 10;

ListPageLayout ProgramsLayout() {
  return {IDD_PROGRAMS,
          IDC_PROGRAM_LIST,
          IDC_PROGRAM_ADD,
          IDC_PROGRAM_DELETE,
          IDC_PROGRAM_EDIT,
          vorlix::win::Wide(vorlix::schema::kExcludeApplicationsSubkey),
          kHelpIds,
          IDS_ERR_DUPLICATE_PROGRAM_ADD,
          IDS_ERR_DUPLICATE_PROGRAM_CHANGE};
}

}  // namespace

CProgramsPage::CProgramsPage() : CSortedListPage(ProgramsLayout()) {}

void CProgramsPage::SetupColumns() {
  m_list.InsertColumn(0, LoadResourceString(IDS_COLUMN_NAME).c_str(), LVCFMT_LEFT, -1, 0);
  m_list.InsertColumn(1, LoadResourceString(IDS_COLUMN_PATH).c_str(), LVCFMT_LEFT, -1, 1);

  TEXTMETRICW metrics{};
  {
    const vorlix::win::WindowDC dc(m_list.m_hWnd);
    ::GetTextMetricsW(dc.get(), &metrics);
  }
  RECT client{};
  ::GetClientRect(m_list.m_hWnd, &client);
  const int width = client.right - ::GetSystemMetrics(SM_CXVSCROLL) - kColumnMargin - client.left;
  const int pathWidth = kPathColumnChars * metrics.tmAveCharWidth;
  m_list.SetColumnWidth(0, width - pathWidth);
  m_list.SetColumnWidth(1, pathWidth);
}

std::wstring CProgramsPage::GetCellText(std::size_t index, int column) const {
  const vorlix::cfg::ProgramEntry& entry = m_entries[index];
  return ToWide(column == 0 ? vorlix::cfg::GetNamePart(entry) : vorlix::cfg::GetPathPart(entry));
}

void CProgramsPage::AddFromDialog() {
  CAddProgram dialog(IDS_TITLE_ADD, CString());
  if (dialog.DoModal() != IDOK) return;
  AddEntry(ToUtf16(dialog.m_strName));
}

void CProgramsPage::EditFromDialog(std::size_t index) {
  CAddProgram dialog(IDS_TITLE_EDIT, ToWide(m_entries[index]));
  if (dialog.DoModal() != IDOK) return;
  ChangeEntry(index, ToUtf16(dialog.m_strName));
}
