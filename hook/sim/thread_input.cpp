#include "thread_input.h"

#include "simulated_desktop.h"

namespace vorlix::hook::sim {

using platform::kNoWindow;
using platform::Window;

ThreadInput& ThreadInputs::Of(std::uint32_t thread) { return OwnState(InputOwner(thread)); }

ThreadInput& ThreadInputs::OwnState(std::uint32_t thread) {
  for (auto& [id, input] : threads_) {
    if (id == thread) return input;
  }
  threads_.emplace_back(thread, ThreadInput{});
  return threads_.back().second;
}

ThreadInput& ThreadInputs::Calling() { return Of(desk_.processes.threadId); }

const std::array<std::uint8_t, 256>& ThreadInputs::KeyboardStateOf(std::uint32_t thread) {
  const WindowState* front = desk_.windows.Find(foreground);
  if (front != nullptr && SharesInput(front->threadId, thread)) return keys;
  return Of(thread).keyboardState;
}

bool ThreadInputs::PhysicalKeyHeld(std::uint8_t virtualKey) const {
  constexpr std::uint8_t kLeftButton = 0x01;   // VK_LBUTTON
  constexpr std::uint8_t kRightButton = 0x02;  // VK_RBUTTON
  if (buttonsSwapped && virtualKey == kLeftButton) return KeyHeld(kRightButton);
  if (buttonsSwapped && virtualKey == kRightButton) return KeyHeld(kLeftButton);
  return KeyHeld(virtualKey);
}

void ThreadInputs::Click(Window w) {
  const WindowState* state = desk_.windows.Find(w);
  if (state == nullptr) return;
  InputTo(state->processId);
  const Window top = desk_.windows.Root(w);
  // "A top-level window created with this style does not become the foreground window when the
  // user clicks it"; nor does it take the focus, which only the active window's thread has.
  if (desk_.windows.State(top).exStyle & platform::kWsExNoActivate) return;
  // The system itself changes the foreground: "The system automatically enables calls to
  // SetForegroundWindow if the user ... takes some action that causes the system itself to change
  // the foreground window".
  if (top != foreground) foregroundLocked = false;
  MoveForegroundTo(top);
  ThreadInput& input = Of(state->threadId);
  input.active = top;
  input.focus = w;
}

void ThreadInputs::Capture(Window w) {
  const WindowState* state = desk_.windows.Find(w);
  Of(state != nullptr ? state->threadId : desk_.processes.threadId).capture = w;
}

bool ThreadInputs::SetFocus(Window w) {
  const WindowState* state = desk_.windows.Find(w);
  // SetFocus: fails for an invalid or disabled window and for one not attached to the calling
  // thread's queue (its own, or one AttachThreadInput joined to it).
  if (state == nullptr || !state->enabled || !SharesInput(state->threadId, desk_.processes.threadId)) return false;
  Calling().focus = w;
  desk_.log.Record({LoggedMessage::Kind::focus, w});
  // "It also activates either the window that receives the focus or the parent": its top-level
  // window becomes the thread's active window.
  Activate(desk_.processes.threadId, desk_.processes.processId, desk_.windows.Root(w));
  return true;
}

void ThreadInputs::Activate(std::uint32_t thread, std::uint32_t process, Window top) {
  ThreadInput& input = Of(thread);
  if (top == kNoWindow || input.active == top) return;
  input.active = top;
  desk_.log.Record({LoggedMessage::Kind::activation, top});
  // The foreground thread's activation is SetActiveWindow's in the foreground: the window comes to
  // the foreground. Any other thread's reaches it only as SetForegroundWindow's conditions allow
  // its process; otherwise Windows flashes the taskbar button and the foreground stays.
  const WindowState* front = desk_.windows.Find(foreground);
  const bool allowed = front == nullptr || SharesInput(front->threadId, thread) || MaySetForeground(process);
  if (!allowed || foreground == top) return;
  MoveForegroundTo(top);
  desk_.log.Record({LoggedMessage::Kind::foreground, top});
}

// A thread that leaves the foreground is deactivated: it keeps no active window and no focus, and
// its keyboard state stays as it was, since it takes no more keyboard messages.
void ThreadInputs::MoveForegroundTo(Window top) {
  const WindowState* front = desk_.windows.Find(foreground);
  const WindowState* next = desk_.windows.Find(top);
  if (front != nullptr && (next == nullptr || !SharesInput(front->threadId, next->threadId))) {
    ThreadInput& previous = Of(front->threadId);
    previous.active = kNoWindow;
    previous.focus = kNoWindow;
    previous.keyboardState = keys;
  }
  foreground = top;
}

void ThreadInputs::Forget(Window w) {
  for (auto& [thread, input] : threads_) {
    for (Window* held : {&input.active, &input.focus, &input.capture}) {
      if (*held == w) *held = kNoWindow;
    }
  }
  if (foreground == w) foreground = kNoWindow;
}

}  // namespace vorlix::hook::sim
