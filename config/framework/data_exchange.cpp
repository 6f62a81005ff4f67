#include "data_exchange.h"

#include <string>

#include "framework_ids.h"
#include "message_box.h"
#include "string_resource.h"
#include "window_text.h"
#include "wnd.h"

CDataExchange::CDataExchange(CWnd* dialog, BOOL saveAndValidate)
    : m_bSaveAndValidate(saveAndValidate), m_pDlgWnd(dialog) {}

HWND CDataExchange::PrepareCtrl(int id) {
  const HWND control = m_pDlgWnd->GetDlgItem(id);
  m_hWndLastControl = control;
  m_bEditLastControl = false;
  return control;
}

HWND CDataExchange::PrepareEditCtrl(int id) {
  const HWND control = PrepareCtrl(id);
  m_bEditLastControl = true;
  return control;
}

void CDataExchange::Fail() {
  if (m_hWndLastControl != nullptr && m_bSaveAndValidate) {
    // WM_NEXTDLGCTL keeps the dialog's default button right, which a plain SetFocus does not.
    m_pDlgWnd->SendMessage(WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(m_hWndLastControl), TRUE);
    if (m_bEditLastControl) ::SendMessageW(m_hWndLastControl, EM_SETSEL, 0, -1);
  }
  throw DataExchangeFailure{};
}

void CDataExchange::ReportFailure(const std::wstring& message, UINT type, UINT helpId) {
  AfxMessageBox(message.c_str(), type, helpId);
  Fail();
}

void DDX_Text(CDataExchange* dx, int id, CString& value) {
  const HWND control = dx->PrepareEditCtrl(id);
  if (dx->m_bSaveAndValidate) {
    value = vorlix::win::WindowText(control);
  } else {
    ::SetWindowTextW(control, value.c_str());
  }
}

void DDX_Check(CDataExchange* dx, int id, BOOL& value) {
  const HWND control = dx->PrepareCtrl(id);
  if (dx->m_bSaveAndValidate) {
    value = static_cast<BOOL>(::SendMessageW(control, BM_GETCHECK, 0, 0));
  } else {
    ::SendMessageW(control, BM_SETCHECK, static_cast<WPARAM>(value), 0);
  }
}

namespace {

bool IsRadioButton(HWND window) {
  return (::SendMessageW(window, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON) != 0;
}

}  // namespace

void DDX_Radio(CDataExchange* dx, int id, int& value) {
  const HWND first = dx->PrepareCtrl(id);
  if (dx->m_bSaveAndValidate) value = -1;
  int index = 0;
  // The group runs from its first button to the next control that starts a group.
  for (HWND button = first; button != nullptr && IsRadioButton(button); button = ::GetWindow(button, GW_HWNDNEXT)) {
    if (button != first && (::GetWindowLongPtrW(button, GWL_STYLE) & WS_GROUP) != 0) break;
    if (dx->m_bSaveAndValidate) {
      if (::SendMessageW(button, BM_GETCHECK, 0, 0) == BST_CHECKED) value = index;
    } else {
      ::SendMessageW(button, BM_SETCHECK, index == value ? BST_CHECKED : BST_UNCHECKED, 0);
    }
    ++index;
  }
}

void DDX_Control(CDataExchange* dx, int id, CWnd& control) {
  if (control.m_hWnd != nullptr) return;
  control.SubclassWindow(dx->PrepareCtrl(id));
}

void DDV_MaxChars(CDataExchange* dx, const CString& value, int maxChars) {
  if (!dx->m_bSaveAndValidate) {
    if (dx->m_hWndLastControl != nullptr && dx->m_bEditLastControl) {
      ::SendMessageW(dx->m_hWndLastControl, EM_LIMITTEXT, static_cast<WPARAM>(maxChars), 0);
    }
    return;
  }
  if (static_cast<int>(value.size()) <= maxChars) return;
  dx->ReportFailure(FormatResourceString(AFX_IDP_PARSE_STRING_SIZE, {std::to_wstring(maxChars)}), MB_ICONEXCLAMATION,
                    AFX_IDP_PARSE_STRING_SIZE);
}

void DDV_NotEmpty(CDataExchange* dx, int id, const CString& value, UINT messageId) {
  if (!dx->m_bSaveAndValidate || !value.empty()) return;
  const std::wstring message = LoadResourceString(messageId);
  dx->PrepareEditCtrl(id);
  dx->ReportFailure(message, MB_OK, messageId);
}
