// The full-screen watch on the service's thread under Wine, with the system's answer stood in for
// (Wine always says it accepts notifications): it looks at once and again on its timer, and a
// watch that is gone looks no more.
#include <windows.h>

#include <gtest/gtest.h>

#include "full_screen_watch.h"
#include "pause_state.h"

namespace vorlix::service {
namespace {

// Far beyond the watch's slow timer; a wait returns as soon as its condition holds.
constexpr ULONGLONG kWaitMs = 20000;
// Five of the watch's looks: a timer still set would fire within it.
constexpr ULONGLONG kQuietMs = 10000;

// Dispatches this thread's messages (the timer's among them) until `done` or the bound.
template <class Condition>
bool PumpUntil(Condition done, ULONGLONG boundMs = kWaitMs) {
  const ULONGLONG deadline = GetTickCount64() + boundMs;
  while (!done()) {
    if (GetTickCount64() >= deadline) return false;
    MsgWaitForMultipleObjectsEx(0, nullptr, 50, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
  }
  return true;
}

TEST(FullScreenWatch, LooksAtOnceAndOnItsTimerUntilItIsGone) {
  PauseState state;
  NotificationState answer = NotificationState::busy;
  int looks = 0;
  {
    FullScreenWatch watch(state, [&] {
      ++looks;
      return answer;
    });
    EXPECT_EQ(1, looks) << "a service started in front of a full-screen program looks at once";
    EXPECT_TRUE(state.paused());

    answer = NotificationState::acceptsNotifications;
    EXPECT_TRUE(PumpUntil([&] { return !state.paused(); })) << "the timer looks again";
  }
  const int looksWhenGone = looks;
  answer = NotificationState::busy;
  PumpUntil([] { return false; }, kQuietMs);
  EXPECT_EQ(looksWhenGone, looks) << "a watch that is gone looks no more";
  EXPECT_FALSE(state.paused());
}

}  // namespace
}  // namespace vorlix::service
