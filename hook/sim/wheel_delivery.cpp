#include "wheel_delivery.h"

#include "library_entry.h"
#include "simulated_desktop.h"

namespace vorlix::hook::sim {

namespace {

constexpr int kWheelShift = 16;
// The frames of Store apps, over which hybrid routing follows the pointer.
constexpr const char16_t* kStoreAppFrames[] = {u"ApplicationFrameWindow", u"Windows.UI.Core.CoreWindow"};

HookRecord WheelRecord(Window messageWindow, std::int16_t delta, Point pt) {
  HookRecord record;
  record.pt = pt;
  record.window = messageWindow;
  record.mouseData = static_cast<std::uint32_t>(static_cast<std::uint16_t>(delta)) << kWheelShift;
  return record;
}

}  // namespace

LResult WheelDelivery::Hook(int code, std::uint32_t message, const HookRecord& record) {
  return MouseHookProc(code, message, reinterpret_cast<LParam>(&record));
}

LResult WheelDelivery::Roll(Window messageWindow, std::int16_t delta, Point pt) {
  return Hook(platform::kHcAction, platform::kWmMouseWheel, WheelRecord(messageWindow, delta, pt));
}

LResult WheelDelivery::Tilt(Window messageWindow, std::int16_t delta, Point pt) {
  HookRecord record = WheelRecord(messageWindow, delta, pt);
  if (!tiltDeltaInRecord) record.mouseData = 0;
  return Hook(platform::kHcAction, platform::kWmMouseHWheel, record);
}

Delivery WheelDelivery::Turn(std::int16_t delta, Point pt) { return Deliver(platform::kWmMouseWheel, delta, pt); }

Delivery WheelDelivery::TurnSideways(std::int16_t delta, Point pt) {
  return Deliver(platform::kWmMouseHWheel, delta, pt);
}

Delivery WheelDelivery::Deliver(std::uint32_t message, std::int16_t delta, Point pt) {
  Processes& processes = desk_.processes;
  const bool horizontal = message == platform::kWmMouseHWheel;
  Delivery delivery;
  delivery.messageWindow = RoutedWindow(horizontal);
  const WindowState* receiver = desk_.windows.Find(delivery.messageWindow);
  if (receiver == nullptr) return delivery;
  desk_.input.InputTo(receiver->processId);
  std::uint32_t process = receiver->processId;
  std::uint32_t thread = receiver->threadId;
  if (processes.TakesHookLibrary(process)) {
    delivery.hookRan = true;
  } else {
    // A turn delivered here presumes the service running: its process is the installer unless a
    // test named another.
    if (processes.installerProcessId == 0) processes.installerProcessId = processes.serviceProcessId;
    process = processes.installerProcessId;
    thread = processes.serviceThreadId;
    delivery.ranOnInstaller = true;
  }
  if (process != processes.processId) {
    DetachProcess();
    processes.processId = process;
    AttachProcess(processes.processId);
  }
  processes.threadId = thread;
  delivery.result = horizontal ? Tilt(delivery.messageWindow, delta, pt) : Roll(delivery.messageWindow, delta, pt);
  return delivery;
}

Window WheelDelivery::RoutedWindow(bool horizontal) {
  WindowTree& windows = desk_.windows;
  ThreadInputs& input = desk_.input;
  // The focus window of the foreground thread; a thread whose active window has no focus inside it
  // takes keyboard input at the active window itself. A tilt goes to the active window.
  Window focused = kNoWindow;
  if (const WindowState* front = windows.Find(input.foreground)) {
    focused = horizontal ? input.foreground : input.FocusOf(front->threadId);
    if (focused == kNoWindow) focused = input.foreground;
  }
  switch (routing) {
    case WheelRouting::focus:
      return focused;
    case WheelRouting::hybrid: {
      const WindowState* root = windows.Find(windows.Root(windows.underCursor));
      if (root == nullptr) return focused;
      for (const char16_t* frame : kStoreAppFrames) {
        if (EqualFolded(root->className, frame)) return windows.underCursor;
      }
      return focused;
    }
    case WheelRouting::pointer:
      break;
  }
  return windows.underCursor;
}

}  // namespace vorlix::hook::sim
