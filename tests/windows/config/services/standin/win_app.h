// Minimal application object for building the service controller until the framework's own
// application class is in the tree: the two calls the controller makes, and the global app.
#pragma once

#include <windows.h>

class CWinApp {
 public:
  CWinApp();
  virtual ~CWinApp();
  virtual BOOL PreTranslateMessage(MSG* msg);
  virtual BOOL OnIdle(LONG count);
};

CWinApp* AfxGetApp();
