// The "Exclude Programs" page: the programs in which the wheel utility stays inactive, each a full
// path or a bare file name, listed by file name and then by folder.
#pragma once

#include "program_entry.h"
#include "registry_list_page.h"

class CProgramsPage : public CSortedListPage<vorlix::cfg::ProgramList, vorlix::cfg::ProgramEntry> {
 public:
  CProgramsPage();

 protected:
  void SetupColumns() override;
  std::wstring GetCellText(std::size_t index, int column) const override;
  void AddFromDialog() override;
  void EditFromDialog(std::size_t index) override;
};
