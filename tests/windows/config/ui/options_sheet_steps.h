// The Options page tests' hands: the settings sheet run with steps that get the sheet and the
// Options page, and the clicks and looks those steps make.
#pragma once

#include <windows.h>

#include <functional>
#include <utility>
#include <vector>

#include "cfg_property_sheet.h"
#include "resource.h"
#include "ui_test_support.h"

namespace options_steps {

using PageStep = std::function<void(HWND sheet, HWND page)>;

inline bool IsChecked(HWND page, int id) { return ::SendDlgItemMessageW(page, id, BM_GETCHECK, 0, 0) == BST_CHECKED; }
inline void Click(HWND page, int id) { ::SendMessageW(::GetDlgItem(page, id), BM_CLICK, 0, 0); }
inline bool ApplyEnabled(HWND sheet) { return ::IsWindowEnabled(::GetDlgItem(sheet, ID_APPLY_NOW)) != FALSE; }
inline void PressApply(HWND sheet) {
  ::SendMessageW(sheet, WM_COMMAND, MAKEWPARAM(ID_APPLY_NOW, BN_CLICKED),
                 reinterpret_cast<LPARAM>(::GetDlgItem(sheet, ID_APPLY_NOW)));
}

// Each step runs once the one before it has been handled, inside the sheet's modal loop.
inline void RunOptionsSheet(std::vector<PageStep> pageSteps) {
  CCfgPropertySheet sheet(AFX_IDS_APP_TITLE);
  std::vector<ModalStep> steps;
  for (PageStep& step : pageSteps) {
    steps.push_back([&sheet, step = std::move(step)](HWND window) { step(window, sheet.GetPage(0)->m_hWnd); });
  }
  RunModalWithSteps([&] { return sheet.DoModal(); }, std::move(steps));
}

}  // namespace options_steps
