// The "Window Class Rules" page: per window class, whether it is wheelable, whether the wheel is
// translated into scroll-bar messages, and whether it receives the focus.
#pragma once

#include "cstring.h"
#include "registry_list_page.h"
#include "rule_flags.h"
#include "window_class_rule.h"

class CWindowClassesPage : public CSortedListPage<vorlix::cfg::WndClassRuleList, vorlix::cfg::WndClassRule> {
 public:
  CWindowClassesPage();

 protected:
  void SetupColumns() override;
  std::wstring GetCellText(std::size_t index, int column) const override;
  void AddFromDialog() override;
  void EditFromDialog(std::size_t index) override;

 private:
  std::wstring FormatFlags(std::uint32_t flags) const;

  CString m_strAlways;
  CString m_strIfScrollBar;
  CString m_strNever;
  CString m_strTranslate;
};
