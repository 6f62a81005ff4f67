// The "Window Class Rules" page: the rules per window class.
#pragma once

#include "property_page.h"

class CWindowClassesPage : public CPropertyPage {
 public:
  CWindowClassesPage();

 protected:
  BOOL OnApply() override;
};
