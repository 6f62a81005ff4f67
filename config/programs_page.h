// The "Exclude Programs" page: the programs in which the wheel utility stays inactive.
#pragma once

#include "property_page.h"

class CProgramsPage : public CPropertyPage {
 public:
  CProgramsPage();

 protected:
  BOOL OnApply() override;
};
