// The DPI-awareness calls of the platform layer, answered by the simulated desktop's display. A
// context is its awareness, numbered from 1 so that none stays free for "no context".
#include "platform.h"
#include "simulated_desktop.h"

namespace vorlix::hook::platform {

namespace {

using sim::DpiAwareness;
using sim::Op;
using sim::SimulatedDesktop;

DpiContext ContextFor(DpiAwareness awareness) {
  return reinterpret_cast<DpiContext>(static_cast<std::uintptr_t>(awareness) + 1);
}

DpiAwareness AwarenessFor(DpiContext context) {
  return static_cast<DpiAwareness>(reinterpret_cast<std::uintptr_t>(context) - 1);
}

bool Valid(DpiContext context) {
  const auto value = reinterpret_cast<std::uintptr_t>(context);
  return value >= 1 && value <= static_cast<std::uintptr_t>(DpiAwareness::perMonitor) + 1;
}

SimulatedDesktop& Counted(Op op) {
  SimulatedDesktop& desk = SimulatedDesktop::Current();
  desk.calls.Count(op);
  return desk;
}

}  // namespace

DpiContext DpiContextOf(Window w) {
  SimulatedDesktop& desk = Counted(Op::dpiContextOf);
  if (!desk.display.contextsExist || desk.windows.Find(w) == nullptr) return kNoDpiContext;
  return ContextFor(desk.display.AwarenessOf(w));
}

DpiContext ThreadDpiContext() {
  SimulatedDesktop& desk = Counted(Op::threadDpiContext);
  if (!desk.display.contextsExist) return kNoDpiContext;
  return ContextFor(desk.display.CallingThreadAwareness());
}

bool SameDpiContext(DpiContext a, DpiContext b) {
  Counted(Op::sameDpiContext);
  return Valid(a) && Valid(b) && a == b;
}

DpiContext SetThreadDpiContext(DpiContext context) {
  SimulatedDesktop& desk = Counted(Op::setThreadDpiContext);
  if (!desk.display.contextsExist || !Valid(context)) return kNoDpiContext;
  const DpiContext previous = ContextFor(desk.display.CallingThreadAwareness());
  desk.display.SetThreadAwareness(desk.processes.threadId, AwarenessFor(context));
  return previous;
}

}  // namespace vorlix::hook::platform
