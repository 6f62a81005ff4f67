// CListCtrl: the report-view list control; the program uses it in virtual mode.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include "wnd.h"

class CListCtrl : public CWnd {
 public:
  int InsertColumn(int column, LPCWSTR heading, int format = LVCFMT_LEFT, int width = -1, int subItem = -1) const;
  BOOL SetColumnWidth(int column, int width) const {
    return static_cast<BOOL>(SendMessage(LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(column), MAKELPARAM(width, 0)));
  }
  BOOL SetItemCountEx(int count, DWORD flags = LVSICF_NOINVALIDATEALL) const {
    return static_cast<BOOL>(SendMessage(LVM_SETITEMCOUNT, static_cast<WPARAM>(count), static_cast<LPARAM>(flags)));
  }
  UINT GetSelectedCount() const { return static_cast<UINT>(SendMessage(LVM_GETSELECTEDCOUNT)); }
  int GetNextItem(int start, int flags) const {
    return static_cast<int>(SendMessage(LVM_GETNEXTITEM, static_cast<WPARAM>(start), MAKELPARAM(flags, 0)));
  }
  BOOL SetItemState(int item, UINT state, UINT mask) const;
  BOOL EnsureVisible(int item, BOOL partialOk) const {
    return static_cast<BOOL>(SendMessage(LVM_ENSUREVISIBLE, static_cast<WPARAM>(item), partialOk));
  }
  BOOL GetItemRect(int item, RECT* rect, int code) const;

  // The one selected item; -1 when none or several are selected.
  int GetSelectedIndex() const;
  // Selects and focuses `index` alone (index -1: selects nothing), optionally scrolled into view.
  void SelectOnly(int index, bool ensureVisible) const;
  // Repaints the item, or with toBottom everything from it to the bottom of the list, as after an
  // insert or a removal above the rows below it.
  void RedrawItem(int index, bool toBottom) const;
};
