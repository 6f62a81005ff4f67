// The pause reaching a companion: it serves the other programs with its own copy of the library,
// another shared section, so the service tells it. Two unnamed events carry the state, one
// signalled while paused and one while running, so that the companion waits for the one it is not
// in and wakes on every change without a message anyone could post. Nobody else can open an
// unnamed event, and the companion gets them with wait access only: no other program can forge or
// spoil the state, and a companion that cannot set them cannot disturb its siblings.
#pragma once

#include <windows.h>

#include "hook_library.h"
#include "kernel_objects.h"
#include "process_start.h"

namespace vorlix::service {

// The service's side: created running, before its companions start.
class CompanionPauseSignal {
 public:
  CompanionPauseSignal();
  void Set(bool paused) const;
  // Handed to each companion it starts.
  win::WatchedObjects objects() const { return {paused_.get(), running_.get()}; }

 private:
  win::UniqueEvent paused_;
  win::UniqueEvent running_;
};

// The companion's side: what its parent handed it. A companion started without them (by another
// program, or a parent that cannot make them) follows nothing and serves unpaused.
class CompanionPauseFollower {
 public:
  // The state goes into `library`, the companion's copy, which outlives the follower.
  static CompanionPauseFollower FromStarter(const hook::HookLibrary& library);

  // The object whose signal means the state may have changed: the event of the state not in
  // force. Null when there is nothing to follow.
  HANDLE changeSignal() const;
  // Reads the state and writes it into this copy of the library's shared section.
  void Follow();

 private:
  CompanionPauseFollower(const hook::HookLibrary& library, win::UniqueEvent paused, win::UniqueEvent running)
      : library_(&library), paused_(std::move(paused)), running_(std::move(running)) {}

  const hook::HookLibrary* library_;
  win::UniqueEvent paused_;
  win::UniqueEvent running_;
  bool followed_ = false;  // the state last written
};

}  // namespace vorlix::service
