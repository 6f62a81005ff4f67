#include "list_ctrl.h"

int CListCtrl::InsertColumn(int column, LPCWSTR heading, int format, int width, int subItem) const {
  LVCOLUMNW info{};
  info.mask = LVCF_FMT | LVCF_TEXT;
  info.fmt = format;
  info.pszText = const_cast<LPWSTR>(heading);
  if (width != -1) {
    info.mask |= LVCF_WIDTH;
    info.cx = width;
  }
  if (subItem != -1) {
    info.mask |= LVCF_SUBITEM;
    info.iSubItem = subItem;
  }
  return static_cast<int>(SendMessage(LVM_INSERTCOLUMNW, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&info)));
}

BOOL CListCtrl::SetItemState(int item, UINT state, UINT mask) const {
  LVITEMW info{};
  info.state = state;
  info.stateMask = mask;
  return static_cast<BOOL>(SendMessage(LVM_SETITEMSTATE, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&info)));
}

BOOL CListCtrl::GetItemRect(int item, RECT* rect, int code) const {
  // LVM_GETITEMRECT takes the kind of rectangle in the rectangle's left field.
  rect->left = code;
  return static_cast<BOOL>(SendMessage(LVM_GETITEMRECT, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(rect)));
}

int CListCtrl::GetSelectedIndex() const {
  if (GetSelectedCount() != 1) return -1;
  return GetNextItem(-1, LVNI_SELECTED);
}

void CListCtrl::SelectOnly(int index, bool ensureVisible) const {
  if (index < 0) {
    for (int item = GetNextItem(-1, LVNI_SELECTED); item >= 0;) {
      const int next = GetNextItem(item, LVNI_SELECTED);
      SetItemState(item, 0, LVIS_SELECTED);
      item = next;
    }
    return;
  }
  for (int item = GetNextItem(-1, LVNI_SELECTED); item >= 0;) {
    const int next = GetNextItem(item, LVNI_SELECTED);
    if (item != index) SetItemState(item, 0, LVIS_SELECTED | LVIS_FOCUSED);
    item = next;
  }
  const int focused = GetNextItem(-1, LVNI_FOCUSED);
  if (focused >= 0 && focused != index) SetItemState(focused, 0, LVIS_FOCUSED);
  SetItemState(index, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  if (ensureVisible) EnsureVisible(index, FALSE);
}

void CListCtrl::RedrawItem(int index, bool toBottom) const {
  RECT rect{};
  if (!GetItemRect(index, &rect, LVIR_BOUNDS)) return;
  if (toBottom) {
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    rect.bottom = client.bottom;
  }
  ::InvalidateRect(m_hWnd, &rect, TRUE);
}
