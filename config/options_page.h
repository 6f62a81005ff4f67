// The "Options" page: behaviour switches, service status and control, defaults and About.
#pragma once

#include "property_page.h"

class COptionsPage : public CPropertyPage {
 public:
  COptionsPage();

 protected:
  BOOL OnApply() override;
};
