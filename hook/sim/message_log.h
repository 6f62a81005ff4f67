// What the hook did to the desktop, in order: every post and send, every focus change, and every
// activation and change of the foreground window that followed from one.
#pragma once

#include <cstdint>
#include <vector>

#include "platform.h"

namespace vorlix::hook::sim {

struct LoggedMessage {
  // activation: a thread's active window changed; foreground: the desktop's foreground window did.
  enum class Kind { post, send, focus, activation, foreground };
  Kind kind = Kind::post;
  platform::Window window = platform::kNoWindow;
  std::uint32_t message = 0;
  WParam wParam = 0;
  LParam lParam = 0;
};

class MessageLog {
 public:
  std::vector<LoggedMessage> entries;
  void Record(const LoggedMessage& entry) { entries.push_back(entry); }
  void Clear() { entries.clear(); }

  std::vector<LoggedMessage> Posts() const { return OfKind(LoggedMessage::Kind::post); }
  std::vector<LoggedMessage> Sends() const { return OfKind(LoggedMessage::Kind::send); }
  std::vector<platform::Window> FocusChanges() const { return WindowsOfKind(LoggedMessage::Kind::focus); }
  // Top-level windows activated by a focus change.
  std::vector<platform::Window> Activations() const { return WindowsOfKind(LoggedMessage::Kind::activation); }
  std::vector<platform::Window> ForegroundChanges() const { return WindowsOfKind(LoggedMessage::Kind::foreground); }

 private:
  std::vector<LoggedMessage> OfKind(LoggedMessage::Kind kind) const;
  std::vector<platform::Window> WindowsOfKind(LoggedMessage::Kind kind) const;
};

}  // namespace vorlix::hook::sim
