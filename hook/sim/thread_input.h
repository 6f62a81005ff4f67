// Input as Windows keeps it: per thread the focus, the active window and the capture (shared by
// threads that AttachThreadInput joined), and for the desktop the foreground window, the process that
// received the last input event and the other conditions of the right to take the foreground; the
// rules by which a click, SetFocus, ShowWindow and an activation move them; and the keyboard state,
// as held now (GetAsyncKeyState) and as each thread has seen it (GetKeyboardState).
#pragma once

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform.h"

namespace vorlix::hook::sim {

class SimulatedDesktop;

// One thread's input state, as GetGUIThreadInfo reports it: every thread has its own.
struct ThreadInput {
  platform::Window active = platform::kNoWindow;  // a top-level window
  platform::Window focus = platform::kNoWindow;
  platform::Window capture = platform::kNoWindow;
  // What GetKeyboardState answers on this thread while it is not the foreground one: the keys as
  // they were when it last took keyboard input.
  std::array<std::uint8_t, 256> keyboardState{};
};

class ThreadInputs {
 public:
  static constexpr std::uint8_t kKeyDown = 0x80;

  explicit ThreadInputs(SimulatedDesktop& desk) : desk_(desk) {}
  ThreadInputs(const ThreadInputs&) = delete;
  ThreadInputs& operator=(const ThreadInputs&) = delete;

  // ---- Scenario input
  // The active window of the foreground thread: the top-level window the user works in. Only
  // activation changes it (Click, or a SetFocus that the foreground rules allow): creating or
  // showing a window does not.
  platform::Window foreground = platform::kNoWindow;
  // The process that received the last input event: SetForegroundWindow's rules let it take the
  // foreground. Click and a delivered wheel turn set it.
  std::uint32_t lastInputProcess = 0;
  // The keys and buttons held now, whatever thread the user types into; the buttons by what they
  // mean (the MK_ bits), which the physical ones swapped give (SM_SWAPBUTTON).
  std::array<std::uint8_t, 256> keys{};
  bool buttonsSwapped = false;
  bool threadInputFails = false;  // GetGUIThreadInfo fails; GetCapture and GetFocus still answer
  // SetForegroundWindow's other conditions. The foreground process has called
  // LockSetForegroundWindow(LSFW_LOCK); a click that moves the foreground lifts it.
  bool foregroundLocked = false;
  bool menuActive = false;                 // "No menus are active" does not hold
  bool foregroundLockTimeoutExpired = false;  // SPI_GETFOREGROUNDLOCKTIMEOUT has run out since the last input
  // The process AllowSetForegroundWindow enabled (kAnyProcess: ASFW_ANY), none: 0. The user's next
  // input to another process takes the grant back.
  std::uint32_t allowedProcess = 0;
  static constexpr std::uint32_t kAnyProcess = 0xFFFFFFFF;
  // The user clicks w: its top-level window becomes the foreground and its thread's active window,
  // w that thread's focus, and w's process the one that received the last input event. The thread
  // that was in the foreground before loses its activation and its focus. A top-level window with
  // WS_EX_NOACTIVATE takes only the input event: activation and focus stay where they were.
  void Click(platform::Window w);
  // SetCapture on w's own thread (none: the calling thread releases its capture).
  void Capture(platform::Window w);
  // The user's input (a click, a turn of the wheel) goes to the process: it received the last input
  // event, and a grant of AllowSetForegroundWindow to any other process lapses.
  void InputTo(std::uint32_t process);
  // ShowWindow(w, command) on w's thread: SW_HIDE hides it; the other commands show it, and those
  // that activate (SW_SHOWNORMAL, SW_SHOWMINIMIZED, SW_SHOWMAXIMIZED, SW_SHOW, SW_RESTORE) activate a
  // top-level window by the foreground rules; SW_SHOWNOACTIVATE, SW_SHOWMINNOACTIVE and SW_SHOWNA do
  // not. False for a command the model does not know, or a window that does not exist.
  bool Show(platform::Window w, int command);
  // AttachThreadInput(attach, to, join): the two threads share one input state (focus, active
  // window, capture, keyboard state) until detached. Fails for a thread attached to itself.
  bool AttachThreads(std::uint32_t attach, std::uint32_t to, bool join);
  // Whether the process may take the foreground now, by SetForegroundWindow's conditions.
  bool MaySetForeground(std::uint32_t process);
  // LockSetForegroundWindow and AllowSetForegroundWindow as the process calls them; false where the
  // pages say they fail (not the foreground process; a process that may not set the foreground).
  bool LockForeground(std::uint32_t process, bool lock);
  bool AllowForeground(std::uint32_t process, std::uint32_t allowed);

  // ---- Each thread's state
  ThreadInput& Of(std::uint32_t thread);  // created empty on first use; attached threads share one
  ThreadInput& Calling();                 // the calling thread's
  // The thread whose input state the thread shares (itself, unless attached to another).
  std::uint32_t InputOwner(std::uint32_t thread) const;
  platform::Window FocusOf(std::uint32_t thread) { return Of(thread).focus; }
  platform::Window Focus() { return Calling().focus; }  // the calling thread's
  // GetKeyboardState on the thread: the keys held now for the foreground thread, which takes the
  // keyboard messages; what it last saw for any other.
  const std::array<std::uint8_t, 256>& KeyboardStateOf(std::uint32_t thread);
  bool KeyHeld(std::uint8_t virtualKey) const { return (keys[virtualKey] & kKeyDown) != 0; }
  // GetAsyncKeyState: the physical buttons, which are the other ones of the pair when swapped.
  bool PhysicalKeyHeld(std::uint8_t virtualKey) const;

  // ---- Used by the platform layer and the window tree
  // SetFocus from the calling thread, by the rules in WINDOWS_RULES.md; false when it fails.
  bool SetFocus(platform::Window w);
  // w is destroyed: it is no thread's focus, active window or capture, nor the foreground window.
  void Forget(platform::Window w);

 private:
  void Activate(std::uint32_t thread, std::uint32_t process, platform::Window top);
  void MoveForegroundTo(platform::Window top);
  ThreadInput& OwnState(std::uint32_t thread);
  std::uint32_t ForegroundProcess();
  bool SharesInput(std::uint32_t thread, std::uint32_t other) const { return InputOwner(thread) == InputOwner(other); }

  SimulatedDesktop& desk_;
  std::vector<std::pair<std::uint32_t, ThreadInput>> threads_;
  // Each attached thread and the thread it is attached to.
  std::vector<std::pair<std::uint32_t, std::uint32_t>> attachments_;
};

}  // namespace vorlix::hook::sim
