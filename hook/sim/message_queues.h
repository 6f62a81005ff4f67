// Posts and sends between threads and processes: which posts the system refuses (a full queue, a
// process of higher integrity: the two failures the PostMessageW page documents) or takes and drops
// (a process of higher integrity, a window gone), and the sends that would make the calling thread
// wait for another.
#pragma once

#include <cstdint>
#include <vector>

#include "platform.h"

namespace vorlix::hook::sim {

class SimulatedDesktop;

// A thread's queue takes this many posted messages; posts beyond them fail.
inline constexpr std::uint32_t kQueueLimit = 10000;

class MessageQueues {
 public:
  explicit MessageQueues(SimulatedDesktop& desk) : desk_(desk) {}
  MessageQueues(const MessageQueues&) = delete;
  MessageQueues& operator=(const MessageQueues&) = delete;

  // ---- Scenario input
  // A post to a window of a higher integrity level: false fails with access denied (the
  // PostMessage reference), true reports success and drops the message (the description of UIPI).
  bool blockedPostsSucceed = false;
  // Threads whose queue holds kQueueLimit messages: posts to their windows fail. (Other queues are
  // taken empty between turns.)
  std::vector<std::uint32_t> fullQueues;
  // A post to a handle that names no window: the page documents no failure for it, so by default it
  // is reported as queued and dropped; true fails it, as Wine does.
  bool postsToGoneWindowsFail = false;
  // Destroyed by its own thread while the hook runs: gone when the post for it arrives.
  platform::Window destroyedBeforePost = platform::kNoWindow;
  bool QueueIsFull(std::uint32_t thread) const;

  // ---- The platform layer's PostMessageW and SendMessageW
  bool Post(platform::Window w, std::uint32_t message, WParam wParam, LParam lParam);
  LResult Send(platform::Window w, std::uint32_t message, WParam wParam, LParam lParam);

  // ---- Observations
  std::uint64_t failedPosts = 0;
  std::uint64_t droppedPosts = 0;  // reported as queued, never delivered
  // A host-harming call the hook must never make: a send to a window of another thread (it waits
  // for as long as that thread does not take messages).
  std::uint64_t crossThreadSends = 0;

 private:
  SimulatedDesktop& desk_;
};

}  // namespace vorlix::hook::sim
