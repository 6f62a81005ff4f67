// The Add/Edit program dialog: one program entry, typed or picked with the open-file dialog. It
// only refuses an empty text; order, duplicates and storage are the page's business.
#pragma once

#include "button.h"
#include "cstring.h"
#include "dialog.h"
#include "edit.h"

class CAddProgram : public CDialog {
 public:
  CAddProgram(UINT titleId, const CString& name, CWnd* parent = nullptr);

  bool OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

  UINT m_nIDTitle;
  CButton m_btnBrowse;
  CButton m_btnOK;
  CEdit m_editName;
  CString m_strName;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnInitDialog() override;

 private:
  void OnChangeName();
  void OnBrowse();
  BOOL OnHelpInfo(HELPINFO* helpInfo);
  void EnableOkWhenNamed();

  static const MessageMapEntry kMessageMap[];
};
