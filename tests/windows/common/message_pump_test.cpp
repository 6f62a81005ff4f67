// The pump that the wheel service, the configuration program's Stop and the check window share:
// messages are offered, then dispatched, while a wait runs; a quit ends the wait with its code
// and goes to no one; idle work runs while the queue is empty.
#include <gtest/gtest.h>

#include <windows.h>

#include <vector>

#include "kernel_objects.h"
#include "message_pump.h"
#include "unique_handle.h"

namespace {

using vorlix::win::EventReset;
using vorlix::win::UniqueEvent;
using vorlix::win::WaitOutcome;

constexpr UINT kOffered = WM_APP + 10;
constexpr UINT kTaken = WM_APP + 11;

// A message-only window that records what reaches its procedure.
class Recorder {
 public:
  Recorder() {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = &Procedure;
    windowClass.hInstance = ::GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"Vorlix.test.PumpRecorder";
    ::RegisterClassW(&windowClass);
    window_.reset(::CreateWindowExW(0, windowClass.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                    windowClass.hInstance, nullptr));
    ::SetWindowLongPtrW(window_.get(), GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  }
  HWND Handle() const { return window_.get(); }
  std::vector<UINT> received;

 private:
  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept {
    if (auto* self = reinterpret_cast<Recorder*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
        self != nullptr && message >= WM_APP) {
      self->received.push_back(message);
    }
    return ::DefWindowProcW(window, message, wParam, lParam);
  }
  vorlix::win::UniqueWindow window_;
};

void DropQueued() {
  MSG message;
  while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
  }
}

TEST(MessagePump, QueuedMessagesAreOfferedThenDispatchedBeforeTheSignalledObjectEndsTheWait) {
  Recorder recorder;
  DropQueued();
  const UniqueEvent quiet = UniqueEvent::Create(nullptr, EventReset::kManual);
  const UniqueEvent done = UniqueEvent::Create(nullptr, EventReset::kManual);
  ASSERT_TRUE(quiet && done && done.Set());
  ::PostMessageW(recorder.Handle(), kOffered, 0, 0);
  ::PostMessageW(recorder.Handle(), kTaken, 0, 0);
  std::vector<UINT> offered;
  const auto offer = [&offered](MSG& message) {
    offered.push_back(message.message);
    return message.message == kTaken;
  };
  const HANDLE objects[] = {quiet.get(), done.get()};
  MSG message;
  DWORD signalled = 99;
  EXPECT_EQ(vorlix::win::WaitDispatching(objects, 2, INFINITE, offer, vorlix::win::NoIdleWork, message, &signalled),
            WaitOutcome::kSignalled);
  EXPECT_EQ(signalled, 1u);
  EXPECT_EQ(offered, (std::vector<UINT>{kOffered, kTaken}));
  EXPECT_EQ(recorder.received, std::vector<UINT>{kOffered}) << "what the offer took is not dispatched";
}

TEST(MessagePump, AQuitEndsTheWaitWithItsCodeAndIsNeitherOfferedNorDispatched) {
  DropQueued();
  const UniqueEvent never = UniqueEvent::Create(nullptr, EventReset::kManual);
  const HANDLE objects[] = {never.get()};
  ::PostQuitMessage(5);
  bool offered = false;
  MSG message{};
  EXPECT_EQ(vorlix::win::WaitDispatching(objects, 1, INFINITE, [&offered](MSG&) { return offered = true; },
                                         vorlix::win::NoIdleWork, message),
            WaitOutcome::kQuit);
  EXPECT_EQ(message.message, static_cast<UINT>(WM_QUIT));
  EXPECT_EQ(message.wParam, 5u);
  EXPECT_FALSE(offered);
  EXPECT_EQ(vorlix::win::PumpOneMessage(vorlix::win::OfferToNone, message), vorlix::win::Pumped::kNothing)
      << "the quit was taken from the queue";
}

TEST(MessagePump, IdleWorkRunsWhileItHasMoreAndTheWaitEndsAtItsBound) {
  DropQueued();
  const UniqueEvent never = UniqueEvent::Create(nullptr, EventReset::kManual);
  const HANDLE objects[] = {never.get()};
  int idleCalls = 0;
  MSG message;
  EXPECT_EQ(vorlix::win::WaitDispatching(objects, 1, 50, vorlix::win::OfferToNone,
                                         [&idleCalls] { return ++idleCalls < 3; }, message),
            WaitOutcome::kTimedOut);
  EXPECT_GE(idleCalls, 3);
}

TEST(MessagePump, PumpOneMessageSaysWhetherItTookOne) {
  Recorder recorder;
  DropQueued();
  MSG message;
  EXPECT_EQ(vorlix::win::PumpOneMessage(vorlix::win::OfferToNone, message), vorlix::win::Pumped::kNothing);
  ::PostMessageW(recorder.Handle(), kOffered, 0, 0);
  EXPECT_EQ(vorlix::win::PumpOneMessage(vorlix::win::OfferToNone, message), vorlix::win::Pumped::kMessage);
  EXPECT_EQ(recorder.received, std::vector<UINT>{kOffered});
}

}  // namespace
