// The About box: the program's name, version, legal notice and the product's web address as a
// link.
#pragma once

#include "dialog.h"
#include "link_static.h"

class CAboutDlg : public CDialog {
 public:
  explicit CAboutDlg(CWnd* parent = nullptr);

  CLinkStatic m_link;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
};
