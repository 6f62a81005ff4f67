// Dialog data exchange: one DoDataExchange per dialog moves values between its controls and its
// members, in both directions. A failed check (an empty name, a text too long) is a DDV_ function
// of its own, which tells the user through ReportFailure: the message, then the focus in the
// control at fault, and the exchange stops; UpdateData then returns FALSE.
#pragma once

#include <windows.h>

#include <string>

#include "cstring.h"

class CWnd;

class CDataExchange {
 public:
  CDataExchange(CWnd* dialog, BOOL saveAndValidate);

  BOOL m_bSaveAndValidate;  // TRUE: controls to members, with checks; FALSE: members to controls
  CWnd* m_pDlgWnd;

  // The control about to be exchanged; Fail() returns the focus to the last one prepared.
  HWND PrepareCtrl(int id);
  HWND PrepareEditCtrl(int id);
  // Stops the exchange: the last prepared control gets the focus (an edit with all its text
  // selected), and UpdateData returns FALSE.
  [[noreturn]] void Fail();
  // The one way a check reports its failure: `message` in a box of `type`, then Fail().
  [[noreturn]] void ReportFailure(const std::wstring& message, UINT type, UINT helpId);

  HWND m_hWndLastControl = nullptr;
  bool m_bEditLastControl = false;
};

// What Fail() throws; UpdateData catches it. Not an error of the program: the user was told.
struct DataExchangeFailure {};

void DDX_Text(CDataExchange* dx, int id, CString& value);
void DDX_Check(CDataExchange* dx, int id, BOOL& value);
// `id` is the first radio button of its group; value is the index of the checked one, -1 for none.
void DDX_Radio(CDataExchange* dx, int id, int& value);
// Binds `control` to the dialog's control `id` once; later exchanges leave it bound.
void DDX_Control(CDataExchange* dx, int id, CWnd& control);
// After the DDX_Text of an edit: limits its length when loading; refuses a longer text when saving
// with the framework's message "Please enter no more than %1 characters.".
void DDV_MaxChars(CDataExchange* dx, const CString& value, int maxChars);
// Refuses an empty text of edit `id` when saving, with string `messageId` in a plain box.
void DDV_NotEmpty(CDataExchange* dx, int id, const CString& value, UINT messageId);
