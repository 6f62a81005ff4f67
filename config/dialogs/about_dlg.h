// The About box: the program's name, version, legal notice and the product's web address as a
// link.
#pragma once

#include "dialog.h"
#include "link_static.h"

class CAboutDlg : public CDialog {
 public:
  explicit CAboutDlg(CWnd* parent = nullptr);

  CLinkStatic m_link;

  bool OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

 protected:
  void DoDataExchange(CDataExchange* dx) override;

 private:
  void OnDpiChanged(UINT dpi, const RECT* suggested);

  static const MessageMapEntry kMessageMap[];
};
