#include "window_classes_page.h"

#include "resource.h"

CWindowClassesPage::CWindowClassesPage() : CPropertyPage(IDD_WNDCLASSES) {}

BOOL CWindowClassesPage::OnApply() {
  CPropertyPage::OnApply();
  SetModified(FALSE);
  return TRUE;
}
