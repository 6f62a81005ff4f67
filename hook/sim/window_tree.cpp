#include "window_tree.h"

#include <algorithm>
#include <stdexcept>

#include "simulated_desktop.h"

namespace vorlix::hook::sim {

namespace {

constexpr std::uint32_t kSystemProcessId = 4;
constexpr std::uint32_t kSystemThreadId = 8;
// Handles look like the system's: nonzero multiples of four.
constexpr std::uintptr_t kHandleStep = 4;
constexpr std::uint32_t kWmDestroy = 0x0002;

Window HandleOf(std::size_t index) { return reinterpret_cast<Window>((index + 1) * kHandleStep); }

platform::Procedure AsPlatform(Procedure procedure) { return reinterpret_cast<platform::Procedure>(procedure); }

}  // namespace

WindowTree::WindowTree(SimulatedDesktop& desk) : desk_(desk) {
  NewWindow desktop;
  desktop.className = u"#32769";
  desktop.processId = kSystemProcessId;
  desktop.threadId = kSystemThreadId;
  desktop.rect = {0, 0, 1280, 1024};
  desktop_ = Create(desktop);
}

Window WindowTree::Create(const NewWindow& window) {
  WindowState state;
  state.className = window.className;
  state.parent = window.parent;
  state.owner = window.owner;
  state.style = window.style;
  state.exStyle = window.exStyle;
  state.processId = window.processId != 0 ? window.processId : desk_.processes.processId;
  state.threadId = window.threadId != 0 ? window.threadId : desk_.processes.threadId;
  state.rect = window.rect;
  state.enabled = window.enabled;
  state.visible = window.visible;
  Procedure procedure = window.procedure;
  if (procedure == nullptr) procedure = EqualFolded(window.className, u"#32770") ? &DialogProc : &DefaultProc;
  state.procedure = AsPlatform(procedure);
  ClaimThread(state.threadId, state.processId);
  std::size_t slot = reuseHandles ? FreeSlot() : windows_.size();
  if (slot == windows_.size()) {
    windows_.push_back(std::move(state));
  } else {
    windows_[slot] = std::move(state);
  }
  const Window w = HandleOf(slot);
  if (desktop_ != kNoWindow) State(window.parent != kNoWindow ? window.parent : desktop_).children.push_back(w);
  return w;
}

// A window of one process made on a thread of another is a state no desktop can have: the scenario
// is wrong, not the code under test.
void WindowTree::ClaimThread(std::uint32_t thread, std::uint32_t process) {
  for (const auto& [id, owner] : threadProcesses_) {
    if (id != thread) continue;
    if (owner != process) throw std::logic_error("a thread belongs to one process");
    return;
  }
  threadProcesses_.emplace_back(thread, process);
}

std::size_t WindowTree::FreeSlot() const {
  for (std::size_t i = 0; i < windows_.size(); ++i) {
    if (windows_[i].destroyed) return i;
  }
  return windows_.size();
}

void WindowTree::Destroy(Window w) {
  // The desktop window outlives every program; a handle already gone stays gone.
  if (w == desktop_ || Find(w) == nullptr) return;
  Deliver(w, kWmDestroy, 0, 0);
  if (Find(w) == nullptr) return;  // its procedure destroyed it meanwhile
  const std::vector<Window> children = State(w).children;
  for (const Window child : children) Destroy(child);
  // The windows it owns go with it: no window is left whose owner is gone.
  for (std::size_t i = 0; i < windows_.size(); ++i) {
    if (!windows_[i].destroyed && windows_[i].parent == kNoWindow && windows_[i].owner == w) Destroy(HandleOf(i));
  }
  const Window parent = State(w).parent;
  std::vector<Window>& siblings = State(parent != kNoWindow ? parent : desktop_).children;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), w), siblings.end());
  // The last message a window gets: whoever keeps its handle (a subclass) lets go of it here.
  Deliver(w, platform::kWmNcDestroy, 0, 0);
  State(w).destroyed = true;
  desk_.input.Forget(w);
}

WindowState* WindowTree::Find(Window w) {
  const auto raw = reinterpret_cast<std::uintptr_t>(w);
  if (raw == 0 || raw % kHandleStep != 0) return nullptr;
  const std::size_t index = raw / kHandleStep - 1;
  return index < windows_.size() && !windows_[index].destroyed ? &windows_[index] : nullptr;
}

WindowState& WindowTree::State(Window w) {
  WindowState* state = Find(w);
  if (state == nullptr) throw std::logic_error("no such simulated window");
  return *state;
}

Window WindowTree::Root(Window w) {
  const WindowState* state = Find(w);
  if (state == nullptr) return kNoWindow;
  while (state->parent != kNoWindow) {
    w = state->parent;
    state = &State(w);
  }
  return w;
}

Window WindowTree::OwnerGroupOf(Window w) {
  for (const WindowState* state = Find(w); state != nullptr; state = Find(w)) {
    const Window up = state->parent != kNoWindow ? state->parent : state->owner;
    if (Find(up) == nullptr) break;
    w = up;
  }
  return w;
}

Window WindowTree::Parent(Window w) {
  const WindowState* state = Find(w);
  if (state == nullptr || w == desktop_) return kNoWindow;
  return state->parent != kNoWindow ? state->parent : desktop_;
}

Window WindowTree::ParentOrOwner(Window w) {
  const WindowState* state = Find(w);
  if (state == nullptr) return kNoWindow;
  if (state->parent != kNoWindow) return state->parent;
  // "If the window is a top-level window with the WS_POPUP style, the return value is a handle to
  // the owner window"; for any other top-level window it fails.
  return (state->style & platform::kWsPopup) != 0 ? state->owner : kNoWindow;
}

Window WindowTree::Owner(Window w) {
  const WindowState* state = Find(w);
  return state == nullptr || state->parent != kNoWindow ? kNoWindow : state->owner;
}

Window WindowTree::FirstChild(Window w) {
  const WindowState* state = Find(w);
  return state == nullptr || state->children.empty() ? kNoWindow : state->children.front();
}

Window WindowTree::NextSibling(Window w) {
  const WindowState* state = Find(w);
  if (state == nullptr || w == desktop_) return kNoWindow;
  const WindowState& parent = State(state->parent != kNoWindow ? state->parent : desktop_);
  for (std::size_t i = 0; i + 1 < parent.children.size(); ++i) {
    if (parent.children[i] == w) return parent.children[i + 1];
  }
  return kNoWindow;
}

LResult WindowTree::Deliver(Window w, std::uint32_t message, WParam wParam, LParam lParam) {
  const WindowState* state = Find(w);
  if (state == nullptr) return 0;
  return reinterpret_cast<Procedure>(state->procedure)(w, message, wParam, lParam);
}

platform::Procedure WindowTree::ReplaceProcedure(Window w, platform::Procedure procedure) {
  WindowState* state = Find(w);
  if (state == nullptr || refuseProcedureChange) return nullptr;
  const platform::Procedure previous = state->procedure;
  state->procedure = procedure;
  return previous;
}

platform::Procedure WindowTree::ProcedureOf(Window w) {
  const WindowState* state = Find(w);
  return state != nullptr ? state->procedure : nullptr;
}

}  // namespace vorlix::hook::sim
