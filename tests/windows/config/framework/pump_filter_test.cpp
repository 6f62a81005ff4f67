// What PumpOneFiltered lets through while Stop waits: input and commands are dropped, everything
// else reaches its window.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "service_controller.h"
#include "test_app.h"
#include "test_support.h"

namespace {

using cfgsvc_test::RecordingWindow;

constexpr UINT kMyTimer = 7;

void Drain() {
  while (CServiceController::PumpOneFiltered()) {
  }
}

struct PumpCase {
  UINT message;
  bool delivered;
};

std::string MessageName(UINT message) {
  char name[16];
  std::snprintf(name, sizeof name, "message_0x%04X", message);
  return name;
}

std::ostream& operator<<(std::ostream& out, const PumpCase& c) { return out << MessageName(c.message); }

std::string PumpCaseName(const testing::TestParamInfo<PumpCase>& info) { return MessageName(info.param.message); }

class PumpOneFilteredTest : public testing::TestWithParam<PumpCase> {};

TEST_P(PumpOneFilteredTest, PostedMessageReachesTheWindowOnlyWhenItIsNotInput) {
  RecordingWindow window(0, HWND_MESSAGE);
  Drain();
  window.Clear();
  // lParam 0: a posted WM_TIMER with a procedure address in lParam would be called.
  ASSERT_TRUE(::PostMessageW(window.Handle(), GetParam().message, 0, 0));

  EXPECT_TRUE(CServiceController::PumpOneFiltered());
  Drain();
  EXPECT_EQ(window.Received(GetParam().message), GetParam().delivered);
}

INSTANTIATE_TEST_SUITE_P(
    Dropped, PumpOneFilteredTest,
    testing::Values(PumpCase{0x036A, false}, PumpCase{WM_KEYDOWN, false}, PumpCase{WM_KEYUP, false},
                    PumpCase{WM_SYSKEYDOWN, false}, PumpCase{WM_SYSKEYUP, false}, PumpCase{WM_CONTEXTMENU, false},
                    PumpCase{WM_COMMAND, false}, PumpCase{WM_SYSCOMMAND, false}, PumpCase{WM_LBUTTONDOWN, false},
                    PumpCase{WM_LBUTTONUP, false}, PumpCase{WM_LBUTTONDBLCLK, false},
                    PumpCase{WM_MBUTTONDOWN, false}, PumpCase{WM_MBUTTONUP, false},
                    PumpCase{WM_MBUTTONDBLCLK, false}, PumpCase{WM_RBUTTONDOWN, false},
                    PumpCase{WM_RBUTTONUP, false}, PumpCase{WM_RBUTTONDBLCLK, false},
                    PumpCase{WM_XBUTTONDOWN, false}, PumpCase{WM_XBUTTONUP, false},
                    PumpCase{WM_XBUTTONDBLCLK, false}, PumpCase{WM_NCLBUTTONDOWN, false},
                    PumpCase{WM_NCLBUTTONUP, false}, PumpCase{WM_NCLBUTTONDBLCLK, false},
                    PumpCase{WM_NCMBUTTONDOWN, false}, PumpCase{WM_NCMBUTTONUP, false},
                    PumpCase{WM_NCMBUTTONDBLCLK, false}, PumpCase{WM_NCRBUTTONDOWN, false},
                    PumpCase{WM_NCRBUTTONUP, false}, PumpCase{WM_NCRBUTTONDBLCLK, false},
                    PumpCase{WM_NCXBUTTONDOWN, false}, PumpCase{WM_NCXBUTTONUP, false},
                    PumpCase{WM_NCXBUTTONDBLCLK, false}),
    PumpCaseName);

INSTANTIATE_TEST_SUITE_P(Delivered, PumpOneFilteredTest,
                         testing::Values(PumpCase{WM_TIMER, true}, PumpCase{WM_MOUSEMOVE, true},
                                         PumpCase{WM_MOUSEWHEEL, true}, PumpCase{WM_CHAR, true},
                                         PumpCase{WM_NCMOUSEMOVE, true}, PumpCase{WM_USER + 1, true},
                                         PumpCase{WM_APP + 1, true}),
                         PumpCaseName);

TEST(PumpOneFiltered, EmptyQueueTakesNothing) {
  Drain();
  EXPECT_FALSE(CServiceController::PumpOneFiltered());
}

TEST(PumpOneFiltered, PaintingAndRealTimersAreHandled) {
  RecordingWindow window;
  Drain();
  window.Clear();
  ::SetTimer(window.Handle(), kMyTimer, 1, nullptr);
  ::InvalidateRect(window.Handle(), nullptr, TRUE);
  ::Sleep(30);
  Drain();
  ::KillTimer(window.Handle(), kMyTimer);
  EXPECT_TRUE(window.Received(WM_PAINT));
  EXPECT_TRUE(window.Received(WM_TIMER));
}

TEST(PumpOneFiltered, MessageConsumedByPreTranslationIsNotDispatched) {
  RecordingWindow window(0, HWND_MESSAGE);
  CTestApp app;
  app.m_nConsumedMessage = WM_USER + 2;
  Drain();
  window.Clear();
  ::PostMessageW(window.Handle(), WM_USER + 2, 0, 0);
  ::PostMessageW(window.Handle(), WM_USER + 3, 0, 0);
  Drain();
  EXPECT_FALSE(window.Received(WM_USER + 2));
  EXPECT_TRUE(window.Received(WM_USER + 3));
}

}  // namespace
