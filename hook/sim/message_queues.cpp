#include "message_queues.h"

#include <algorithm>

#include "simulated_desktop.h"

namespace vorlix::hook::sim {

bool MessageQueues::QueueIsFull(std::uint32_t thread) const {
  return std::find(fullQueues.begin(), fullQueues.end(), thread) != fullQueues.end();
}

bool MessageQueues::Post(platform::Window w, std::uint32_t message, WParam wParam, LParam lParam) {
  if (w != platform::kNoWindow && w == destroyedBeforePost) {
    destroyedBeforePost = platform::kNoWindow;
    desk_.windows.Destroy(w);
  }
  const WindowState* target = desk_.windows.Find(w);
  if (target == nullptr) {
    if (postsToGoneWindowsFail) {
      ++failedPosts;
      return false;
    }
    ++droppedPosts;
    return true;
  }
  // ERROR_NOT_ENOUGH_QUOTA.
  if (QueueIsFull(target->threadId)) {
    ++failedPosts;
    return false;
  }
  // A higher integrity level: access denied, or success with the message dropped.
  if (desk_.processes.IntegrityOf(target->processId) > desk_.processes.IntegrityOf(desk_.processes.processId)) {
    if (blockedPostsSucceed) {
      ++droppedPosts;
      return true;
    }
    ++failedPosts;
    return false;
  }
  desk_.log.Record({LoggedMessage::Kind::post, w, message, wParam, lParam});
  return true;
}

LResult MessageQueues::Send(platform::Window w, std::uint32_t message, WParam wParam, LParam lParam) {
  const WindowState* target = desk_.windows.Find(w);
  if (target != nullptr && target->threadId != desk_.processes.threadId) ++crossThreadSends;
  desk_.log.Record({LoggedMessage::Kind::send, w, message, wParam, lParam});
  return desk_.windows.Deliver(w, message, wParam, lParam);
}

}  // namespace vorlix::hook::sim
