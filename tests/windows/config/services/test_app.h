// An application object for the tests: counts idle calls and can consume one message code in
// its pre-translation, as the sheet's accelerators would.
#pragma once

#include <vector>

#include "win_app.h"

class CTestApp : public CWinApp {
 public:
  BOOL PreTranslateMessage(MSG* msg) override {
    return (m_nConsumedMessage != 0 && msg->message == m_nConsumedMessage) ? TRUE : FALSE;
  }
  BOOL OnIdle(LONG count) override {
    m_idleCounts.push_back(count);
    return count < m_nBusyIdleCalls ? TRUE : FALSE;
  }

  UINT m_nConsumedMessage = 0;
  LONG m_nBusyIdleCalls = 0;
  std::vector<LONG> m_idleCounts;
};
