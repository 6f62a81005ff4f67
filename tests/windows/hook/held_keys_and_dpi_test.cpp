// The Win32 binding's key state at the turn and its DPI-awareness calls, against the real system
// (Wine in the test tier, which has one DPI for every program).
#include <windows.h>

#include <gtest/gtest.h>

#include "platform.h"
#include "target_point.h"

namespace vorlix::hook {
namespace {

constexpr std::uint8_t kVkControl = 0x11;
// DPI_AWARENESS_CONTEXT values, which the headers declare only for newer targets than ours.
const auto kUnaware = reinterpret_cast<platform::DpiContext>(static_cast<INT_PTR>(-1));
const auto kPerMonitorAware = reinterpret_cast<platform::DpiContext>(static_cast<INT_PTR>(-3));

void SendKey(WORD key, bool down) {
  INPUT input{};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = key;
  input.ki.dwFlags = down ? 0 : KEYEVENTF_KEYUP;
  SendInput(1, &input, sizeof input);
}

// Ctrl goes down for the test's length and up again whatever happens.
class HeldControl {
 public:
  HeldControl() { SendKey(VK_CONTROL, true); }
  ~HeldControl() { SendKey(VK_CONTROL, false); }
  HeldControl(const HeldControl&) = delete;
  HeldControl& operator=(const HeldControl&) = delete;
};

// This thread takes no keyboard message from its queue, so its own keyboard state never sees Ctrl:
// the binding answers what is held all the same.
TEST(HeldKeys, ControlHeldIsSeenWithoutTheKeyboardMessages) {
  EXPECT_FALSE(platform::KeyHeld(kVkControl));
  {
    const HeldControl control;
    EXPECT_TRUE(platform::KeyHeld(kVkControl));
  }
  EXPECT_FALSE(platform::KeyHeld(kVkControl));
}

TEST(DpiContexts, PointOfAWindowOfAnotherAwarenessAndTheThreadPutBack) {
  const platform::DpiContext before = platform::ThreadDpiContext();
  if (before == platform::kNoDpiContext) GTEST_SKIP() << "no DPI contexts on this system";
  ASSERT_NE(platform::kNoDpiContext, platform::SetThreadDpiContext(kUnaware));
  HWND window = CreateWindowExW(0, L"STATIC", L"unaware", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 300, 200,
                                nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
  ASSERT_NE(nullptr, window);
  ASSERT_NE(platform::kNoDpiContext, platform::SetThreadDpiContext(kPerMonitorAware));
  const platform::DpiContext aware = platform::ThreadDpiContext();
  EXPECT_FALSE(platform::SameDpiContext(aware, platform::DpiContextOf(reinterpret_cast<platform::Window>(window))));

  // One DPI for all: the two spaces agree, and the point stays where it is.
  const platform::Point pt = PointInWindowCoordinates(reinterpret_cast<platform::Window>(window), {150, 160});
  EXPECT_EQ(150, pt.x);
  EXPECT_EQ(160, pt.y);
  EXPECT_TRUE(platform::SameDpiContext(aware, platform::ThreadDpiContext()));

  DestroyWindow(window);
  platform::SetThreadDpiContext(before);
  EXPECT_TRUE(platform::SameDpiContext(before, platform::ThreadDpiContext()));
}

}  // namespace
}  // namespace vorlix::hook
