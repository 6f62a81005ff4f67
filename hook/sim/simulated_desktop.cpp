#include "simulated_desktop.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

#include "settings_schema.h"

namespace vorlix::hook::sim {

namespace {

SimulatedDesktop* current = nullptr;

constexpr std::uint32_t kSystemProcessId = 4;
constexpr std::uint32_t kSystemThreadId = 8;
constexpr int kWheelShift = 16;
// Handles look like the system's: nonzero multiples of four.
constexpr std::uintptr_t kHandleStep = 4;

Window HandleOf(std::size_t index) { return reinterpret_cast<Window>((index + 1) * kHandleStep); }

platform::Procedure AsPlatform(Procedure procedure) { return reinterpret_cast<platform::Procedure>(procedure); }

// The frames of Store apps, over which hybrid routing follows the pointer.
constexpr const char16_t* kStoreAppFrames[] = {u"ApplicationFrameWindow", u"Windows.UI.Core.CoreWindow"};

}  // namespace

SimulatedDesktop::SimulatedDesktop() {
  if (current != nullptr) throw std::logic_error("one simulated desktop at a time");
  current = this;
  NewWindow desktop;
  desktop.className = u"#32769";
  desktop.processId = kSystemProcessId;
  desktop.threadId = kSystemThreadId;
  desktop.rect = {0, 0, 1280, 1024};
  desktop_ = Create(desktop);
}

SimulatedDesktop::~SimulatedDesktop() { current = nullptr; }

SimulatedDesktop& SimulatedDesktop::Current() {
  if (current == nullptr) std::abort();  // the platform layer was called without a desktop
  return *current;
}

Window SimulatedDesktop::Create(const NewWindow& window) {
  WindowState state;
  state.className = window.className;
  state.parent = window.parent;
  state.owner = window.owner;
  state.style = window.style;
  state.exStyle = window.exStyle;
  state.processId = window.processId != 0 ? window.processId : processes.processId;
  state.threadId = window.threadId != 0 ? window.threadId : processes.threadId;
  state.rect = window.rect;
  state.enabled = window.enabled;
  state.visible = window.visible;
  Procedure procedure = window.procedure;
  if (procedure == nullptr) procedure = EqualFolded(window.className, u"#32770") ? &DialogProc : &DefaultProc;
  state.procedure = AsPlatform(procedure);
  windows_.push_back(std::move(state));
  const Window w = HandleOf(windows_.size() - 1);
  if (desktop_ != kNoWindow) State(window.parent != kNoWindow ? window.parent : desktop_).children.push_back(w);
  return w;
}

void SimulatedDesktop::Destroy(Window w) {
  // The desktop window outlives every program; a handle already gone stays gone.
  if (w == desktop_ || Find(w) == nullptr) return;
  const std::vector<Window> children = State(w).children;
  for (const Window child : children) Destroy(child);
  const Window parent = State(w).parent;
  std::vector<Window>& siblings = State(parent != kNoWindow ? parent : desktop_).children;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), w), siblings.end());
  State(w).destroyed = true;
  input.Forget(w);
}

Window SimulatedDesktop::Root(Window w) {
  const WindowState* state = Find(w);
  if (state == nullptr) return kNoWindow;
  while (state->parent != kNoWindow) {
    w = state->parent;
    state = &State(w);
  }
  return w;
}

WindowState* SimulatedDesktop::Find(Window w) {
  const auto raw = reinterpret_cast<std::uintptr_t>(w);
  if (raw == 0 || raw % kHandleStep != 0) return nullptr;
  const std::size_t index = raw / kHandleStep - 1;
  return index < windows_.size() && !windows_[index].destroyed ? &windows_[index] : nullptr;
}

WindowState& SimulatedDesktop::State(Window w) {
  WindowState* state = Find(w);
  if (state == nullptr) throw std::logic_error("no such simulated window");
  return *state;
}

LResult SimulatedDesktop::Hook(int code, std::uint32_t message, const HookRecord& record) {
  return MouseHookProc(code, message, reinterpret_cast<LParam>(&record));
}

namespace {

HookRecord WheelRecord(Window messageWindow, std::int16_t delta, Point pt) {
  HookRecord record;
  record.pt = pt;
  record.window = messageWindow;
  record.mouseData = static_cast<std::uint32_t>(static_cast<std::uint16_t>(delta)) << kWheelShift;
  return record;
}

}  // namespace

LResult SimulatedDesktop::Wheel(Window messageWindow, std::int16_t delta, Point pt) {
  return Hook(platform::kHcAction, platform::kWmMouseWheel, WheelRecord(messageWindow, delta, pt));
}

LResult SimulatedDesktop::HWheel(Window messageWindow, std::int16_t delta, Point pt) {
  return Hook(platform::kHcAction, platform::kWmMouseHWheel, WheelRecord(messageWindow, delta, pt));
}

SimulatedDesktop::Delivery SimulatedDesktop::TurnWheel(std::int16_t delta, Point pt) {
  Delivery delivery;
  delivery.messageWindow = RoutedWindow();
  const WindowState* receiver = Find(delivery.messageWindow);
  if (receiver == nullptr) return delivery;
  input.lastInputProcess = receiver->processId;
  std::uint32_t process = receiver->processId;
  std::uint32_t thread = receiver->threadId;
  if (processes.TakesHookLibrary(process)) {
    delivery.hookRan = true;
  } else {
    // A turn delivered here presumes the service running: its process is the installer unless a
    // test named another.
    if (processes.installerProcessId == 0) processes.installerProcessId = processes.serviceProcessId;
    process = processes.installerProcessId;
    thread = processes.serviceThreadId;
    delivery.ranOnInstaller = true;
  }
  if (process != processes.processId) {
    DetachProcess();
    processes.processId = process;
    AttachProcess(processes.processId);
  }
  processes.threadId = thread;
  delivery.result = Wheel(delivery.messageWindow, delta, pt);
  return delivery;
}

Window SimulatedDesktop::RoutedWindow() {
  // The focus window of the foreground thread; a thread whose active window has no focus inside it
  // takes keyboard input at the active window itself.
  Window focused = kNoWindow;
  if (const WindowState* front = Find(input.foreground)) {
    focused = input.FocusOf(front->threadId);
    if (focused == kNoWindow) focused = input.foreground;
  }
  switch (routing) {
    case WheelRouting::focus:
      return focused;
    case WheelRouting::hybrid: {
      const WindowState* root = Find(Root(underCursor));
      if (root == nullptr) return focused;
      for (const char16_t* frame : kStoreAppFrames) {
        if (EqualFolded(root->className, frame)) return underCursor;
      }
      return focused;
    }
    case WheelRouting::pointer:
      break;
  }
  return underCursor;
}

Window SimulatedDesktop::OwnerGroupOf(Window w) {
  for (const WindowState* state = Find(w); state != nullptr; state = Find(w)) {
    const Window up = state->parent != kNoWindow ? state->parent : state->owner;
    if (Find(up) == nullptr) break;
    w = up;
  }
  return w;
}

bool SimulatedDesktop::QueueIsFull(std::uint32_t thread) const {
  return std::find(fullQueues.begin(), fullQueues.end(), thread) != fullQueues.end();
}

void SimulatedDesktop::ResetObservations() {
  log.Clear();
  calls.Reset();
  locks.ResetCounts();
}

LResult SimulatedDesktop::Deliver(Window w, std::uint32_t message, WParam wParam, LParam lParam) {
  const WindowState* state = Find(w);
  if (state == nullptr) return 0;
  return reinterpret_cast<Procedure>(state->procedure)(w, message, wParam, lParam);
}

}  // namespace vorlix::hook::sim
