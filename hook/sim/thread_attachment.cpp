// Threads whose input AttachThreadInput joined: they share one focus, active window, capture and
// keyboard state until detached.
#include <algorithm>

#include "simulated_desktop.h"

namespace vorlix::hook::sim {

std::uint32_t ThreadInputs::InputOwner(std::uint32_t thread) const {
  // Attachments chain (a thread attached to one that is attached to a third); they never loop,
  // since AttachThreads refuses a join of two threads that already share their input, and each
  // thread is attached to one other at most.
  for (bool moved = true; moved;) {
    moved = false;
    for (const auto& [attached, to] : attachments_) {
      if (attached == thread) {
        thread = to;
        moved = true;
        break;
      }
    }
  }
  return thread;
}

bool ThreadInputs::AttachThreads(std::uint32_t attach, std::uint32_t to, bool join) {
  // "A thread cannot attach to itself."
  if (attach == to) return false;
  const auto pair = std::make_pair(attach, to);
  if (join) {
    // A thread joined to two others at once (their queues all merged) is not modelled: the second
    // join is refused.
    const bool attachedAlready = std::any_of(attachments_.begin(), attachments_.end(),
                                             [attach](const auto& joined) { return joined.first == attach; });
    if (attachedAlready || SharesInput(attach, to)) return false;
    // The joined state is the one of the thread in the foreground, if either is; else the one of
    // the thread attached to (this model's choice: the page says only that the state is shared).
    const WindowState* front = desk_.windows.Find(foreground);
    const std::uint32_t kept = front != nullptr && SharesInput(front->threadId, attach) ? attach : to;
    ThreadInput joined = Of(kept);
    attachments_.push_back(pair);
    // "key state ... is reset after a call to AttachThreadInput".
    joined.keyboardState.fill(0);
    Of(to) = joined;
    return true;
  }
  const auto found = std::find(attachments_.begin(), attachments_.end(), pair);
  if (found == attachments_.end()) return false;
  const std::uint32_t sharedOwner = InputOwner(attach);
  ThreadInput shared = Of(attach);
  attachments_.erase(found);
  // Each window of the shared state stays with the input of the thread it belongs to.
  OwnState(sharedOwner) = ThreadInput{};
  OwnState(attach) = ThreadInput{};
  for (Window ThreadInput::*held : {&ThreadInput::active, &ThreadInput::focus, &ThreadInput::capture}) {
    const WindowState* state = desk_.windows.Find(shared.*held);
    if (state == nullptr) continue;
    Of(state->threadId).*held = shared.*held;
  }
  return true;
}

}  // namespace vorlix::hook::sim
