// Taking a thread's queued messages while it waits for something else, so that its windows stay
// drawn and the system's calls into the thread (a hook, a sent message) are answered: the wheel
// service while it waits for its stop signal, the configuration program while the service goes
// down, the check window while the program it started comes up. They agree on how one message is
// taken and dispatched and on how a wait is woken by the objects and by the queue; they differ in
// what they take from the queue first (see `offer`) and in what a WM_QUIT means to them, which each
// says where it pumps.
#pragma once

#include <windows.h>

namespace vorlix::win {

enum class Pumped { kNothing, kMessage, kQuit };

// Takes the next message queued for this thread, if any, into `message` and dispatches it unless
// `offer(message)` has dealt with it (returned true: it dropped the message, or a dialog took it
// as a key of its own). A WM_QUIT is taken, but neither offered nor dispatched: it is for the loop
// that runs outside the pump.
template <class Offer>
Pumped PumpOneMessage(Offer&& offer, MSG& message) {
  if (!::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) return Pumped::kNothing;
  if (message.message == WM_QUIT) return Pumped::kQuit;
  if (!offer(message)) {
    ::TranslateMessage(&message);
    ::DispatchMessageW(&message);
  }
  return Pumped::kMessage;
}

inline bool OfferToNone(const MSG& /*message*/) { return false; }
inline bool NoIdleWork() { return false; }

enum class WaitOutcome { kSignalled, kTimedOut, kQuit, kFailed };

// Waits until one of the `count` objects is signalled (`signalled` then says which), timeoutMs
// (INFINITE: no bound) has passed or a WM_QUIT is taken (`message` then holds it), dispatching the
// thread's messages meanwhile as PumpOneMessage does. Whenever the queue is empty, `idle()` runs
// first; while it returns true (more work to do), the queue is looked at again before the wait.
template <class Offer, class Idle>
WaitOutcome WaitDispatching(const HANDLE* objects, DWORD count, DWORD timeoutMs, Offer&& offer, Idle&& idle,
                            MSG& message, DWORD* signalled = nullptr) {
  const ULONGLONG deadline = ::GetTickCount64() + timeoutMs;
  for (;;) {
    for (Pumped pumped; (pumped = PumpOneMessage(offer, message)) != Pumped::kNothing;) {
      if (pumped == Pumped::kQuit) return WaitOutcome::kQuit;
    }
    if (idle()) continue;
    DWORD wait = INFINITE;
    if (timeoutMs != INFINITE) {
      const ULONGLONG now = ::GetTickCount64();
      if (now >= deadline) return WaitOutcome::kTimedOut;
      wait = static_cast<DWORD>(deadline - now);
    }
    // Input already in the queue wakes the wait too, not only input that came since the last look.
    const DWORD woken = ::MsgWaitForMultipleObjectsEx(count, objects, wait, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    if (woken < WAIT_OBJECT_0 + count) {
      if (signalled != nullptr) *signalled = woken - WAIT_OBJECT_0;
      return WaitOutcome::kSignalled;
    }
    if (woken == WAIT_TIMEOUT) return WaitOutcome::kTimedOut;
    // Anything but new input ends the wait: a failed wait must not spin for ever.
    if (woken != WAIT_OBJECT_0 + count) return WaitOutcome::kFailed;
  }
}

}  // namespace vorlix::win
