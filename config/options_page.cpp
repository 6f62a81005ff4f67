#include "options_page.h"

#include "resource.h"

COptionsPage::COptionsPage() : CPropertyPage(IDD_OPTIONS) {}

BOOL COptionsPage::OnApply() {
  CPropertyPage::OnApply();
  SetModified(FALSE);
  return TRUE;
}
