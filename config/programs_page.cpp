#include "programs_page.h"

#include "resource.h"

CProgramsPage::CProgramsPage() : CPropertyPage(IDD_PROGRAMS) {}

BOOL CProgramsPage::OnApply() {
  CPropertyPage::OnApply();
  SetModified(FALSE);
  return TRUE;
}
