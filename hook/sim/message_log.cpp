#include "message_log.h"

namespace vorlix::hook::sim {

std::vector<LoggedMessage> MessageLog::OfKind(LoggedMessage::Kind kind) const {
  std::vector<LoggedMessage> found;
  for (const LoggedMessage& m : entries) {
    if (m.kind == kind) found.push_back(m);
  }
  return found;
}

std::vector<platform::Window> MessageLog::WindowsOfKind(LoggedMessage::Kind kind) const {
  std::vector<platform::Window> found;
  for (const LoggedMessage& m : entries) {
    if (m.kind == kind) found.push_back(m.window);
  }
  return found;
}

}  // namespace vorlix::hook::sim
