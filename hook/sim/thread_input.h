// Input as Windows keeps it: per thread the focus, the active window and the capture, and for the
// desktop the foreground window and the process that received the last input event; the rules by
// which a click, SetFocus and an activation move them; and the keyboard state, as held now
// (GetAsyncKeyState) and as each thread has seen it (GetKeyboardState).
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
  // The user clicks w: its top-level window becomes the foreground and its thread's active window,
  // w that thread's focus, and w's process the one that received the last input event. The thread
  // that was in the foreground before loses its activation and its focus. A top-level window with
  // WS_EX_NOACTIVATE takes only the input event: activation and focus stay where they were.
  void Click(platform::Window w);
  // SetCapture on w's own thread (none: the calling thread releases its capture).
  void Capture(platform::Window w);

  // ---- Each thread's state
  ThreadInput& Of(std::uint32_t thread);  // created empty on first use
  ThreadInput& Calling();                 // the calling thread's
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
  void Activate(std::uint32_t thread, platform::Window top);
  void MoveForegroundTo(platform::Window top);

  SimulatedDesktop& desk_;
  std::vector<std::pair<std::uint32_t, ThreadInput>> threads_;
};

}  // namespace vorlix::hook::sim
