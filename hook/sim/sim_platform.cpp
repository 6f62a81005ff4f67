// The platform layer answered by the current simulated desktop, with the same promises as the
// Win32 binding: neutral answers for windows that do not exist, terminated text, realloc memory.
#include <cstring>
#include <optional>
#include <string>

#include "focus_transfer.h"
#include "platform.h"
#include "simulated_desktop.h"

namespace vorlix::hook {

std::uint32_t InstallerProcessId() { return sim::SimulatedDesktop::Current().processes.installerProcessId; }
bool ServicePaused() { return sim::SimulatedDesktop::Current().processes.servicePaused; }
std::uint32_t SettingsGeneration() { return sim::SimulatedDesktop::Current().processes.settingsGeneration; }

}  // namespace vorlix::hook

namespace vorlix::hook::platform {

namespace {

using sim::Op;
using sim::SimulatedDesktop;
using sim::WindowState;

SimulatedDesktop& Counted(Op op) {
  SimulatedDesktop& desk = SimulatedDesktop::Current();
  desk.calls.Count(op);
  return desk;
}

// A null pointer becomes empty text, because constructing a string from null is undefined.
std::u16string Text(const Char* text) { return text != nullptr ? std::u16string(text) : std::u16string(); }

// Cuts the text to fit and returns the length without the terminator: with capacity 4, "abcdef"
// becomes "abc" and the result is 3.
std::uint32_t CopyOut(const std::u16string& text, Char* buffer, std::uint32_t capacity) {
  // With no room even for the terminator nothing is written; capacity - 1 would wrap around to a
  // huge length.
  if (capacity == 0) return 0;
  const auto length = static_cast<std::uint32_t>(text.size() < capacity ? text.size() : capacity - 1);
  std::memcpy(buffer, text.data(), length * sizeof(Char));
  buffer[length] = u'\0';
  return length;
}

}  // namespace

LResult CallNextHook(int code, WParam wParam, LParam lParam) {
  SimulatedDesktop& desk = Counted(Op::callNextHook);
  if (const std::optional<LResult> next = desk.hooks.CallNext(code, wParam, lParam)) return *next;
  return desk.wheel.nextHookResult;
}

MouseRecord ReadMouseRecord(LParam lParam) {
  Counted(Op::readMouseRecord);
  const auto* record = reinterpret_cast<const sim::HookRecord*>(lParam);
  // The wheel delta is the signed high word: mouseData 0xFF880000 gives 0xFF88, which is -120. The
  // axis is not read from the record; horizontal starts out false.
  return {record->pt, record->window, static_cast<std::int16_t>(record->mouseData >> 16), false};
}

Window WindowAt(Point pt) { return Counted(Op::windowAt).windows.At(pt); }

Window TopLevelAt(Point pt) { return Counted(Op::topLevelAt).windows.TopLevelAt(pt); }

Window ParentOf(Window w) { return Counted(Op::parentOf).windows.Parent(w); }

Window ParentOrOwnerOf(Window w) { return Counted(Op::parentOrOwnerOf).windows.ParentOrOwner(w); }

Window OwnerOf(Window w) { return Counted(Op::ownerOf).windows.Owner(w); }

Window FirstChildOf(Window w) { return Counted(Op::firstChildOf).windows.FirstChild(w); }

Window NextSiblingOf(Window w) { return Counted(Op::nextSiblingOf).windows.NextSibling(w); }

Window DesktopWindow() { return Counted(Op::desktopWindow).windows.Desktop(); }

Window RootOf(Window w) { return Counted(Op::rootOf).windows.Root(w); }

std::uint32_t StyleOf(Window w) {
  const WindowState* state = Counted(Op::styleOf).windows.Find(w);
  return state != nullptr ? state->style : 0;
}

std::uint32_t ExStyleOf(Window w) {
  const WindowState* state = Counted(Op::exStyleOf).windows.Find(w);
  return state != nullptr ? state->exStyle : 0;
}

std::uint32_t ClassNameOf(Window w, Char* buffer, std::uint32_t capacity) {
  const WindowState* state = Counted(Op::classNameOf).windows.Find(w);
  if (state == nullptr || capacity == 0) return 0;
  return CopyOut(state->className, buffer, capacity);
}

std::uint32_t ThreadAndProcessOf(Window w, std::uint32_t& processId) {
  const WindowState* state = Counted(Op::threadAndProcessOf).windows.Find(w);
  if (state == nullptr) {
    processId = 0;
    return 0;
  }
  processId = state->processId;
  return state->threadId;
}

bool IsEnabled(Window w) {
  const WindowState* state = Counted(Op::isEnabled).windows.Find(w);
  return state != nullptr && state->enabled;
}

bool IsVisible(Window w) {
  const WindowState* state = Counted(Op::isVisible).windows.Find(w);
  return state != nullptr && state->visible;
}

bool WindowRect(Window w, Rect& rect) {
  SimulatedDesktop& desk = Counted(Op::windowRect);
  const WindowState* state = desk.windows.Find(w);
  if (state == nullptr) return false;
  // In the calling thread's coordinates, as GetWindowRect answers.
  rect = desk.display.Seen(state->rect, desk.display.CallingThreadAwareness());
  return true;
}

Window CaptureWindow() { return Counted(Op::captureWindow).input.Calling().capture; }

Window FocusWindow() { return Counted(Op::focusWindow).input.Focus(); }

bool ReadThreadInput(ThreadInput& input) {
  SimulatedDesktop& desk = Counted(Op::readThreadInput);
  if (desk.input.threadInputFails) return false;
  input = {desk.input.Calling().capture, desk.input.Focus()};
  return true;
}

Window ForegroundWindow() { return Counted(Op::foregroundWindow).input.foreground; }

void SetFocusTo(Window w) { Counted(Op::setFocusTo).input.SetFocus(w); }

std::uint32_t CurrentThreadId() { return Counted(Op::currentThreadId).processes.threadId; }

bool KeyHeld(std::uint8_t virtualKey) { return Counted(Op::keyHeld).input.PhysicalKeyHeld(virtualKey); }

bool ButtonsSwapped() { return Counted(Op::buttonsSwapped).input.buttonsSwapped; }

bool WheelScrollLines(std::uint32_t& lines) {
  const SimulatedDesktop& desk = Counted(Op::wheelScrollLines);
  if (!desk.wheel.lines) return false;
  lines = *desk.wheel.lines;
  return true;
}

bool WheelScrollChars(std::uint32_t& chars) {
  const SimulatedDesktop& desk = Counted(Op::wheelScrollChars);
  if (!desk.wheel.chars) return false;
  chars = *desk.wheel.chars;
  return true;
}

bool PostMessageTo(Window w, std::uint32_t message, WParam wParam, LParam lParam) {
  return Counted(Op::postMessage).queues.Post(w, message, wParam, lParam);
}

LResult SendMessageTo(Window w, std::uint32_t message, WParam wParam, LParam lParam) {
  return Counted(Op::sendMessage).queues.Send(w, message, wParam, lParam);
}

Procedure ReplaceWindowProcedure(Window w, Procedure procedure) {
  return Counted(Op::replaceWindowProcedure).windows.ReplaceProcedure(w, procedure);
}

Procedure WindowProcedureOf(Window w) { return Counted(Op::windowProcedureOf).windows.ProcedureOf(w); }

Procedure SelMaskProcedure() {
  Counted(Op::selMaskProcedure);
  // The cast hides the signature behind the platform's procedure type; CallProcedure casts back
  // before calling, so the function must have the signature of sim::Procedure.
  return reinterpret_cast<Procedure>(&hook::SelMaskProc);
}

LResult CallProcedure(Procedure procedure, Window w, std::uint32_t message, WParam wParam, LParam lParam) {
  Counted(Op::callProcedure);
  return reinterpret_cast<sim::Procedure>(procedure)(w, message, wParam, lParam);
}

bool EqualNoCase(const Char* a, const Char* b) {
  Counted(Op::equalNoCase);
  return sim::EqualAsSystem(a, b);
}

std::uint32_t MainModulePath(Char* buffer, std::uint32_t capacity) {
  SimulatedDesktop& desk = Counted(Op::mainModulePath);
  desk.locks.LoaderLockTaken();
  const std::uint32_t length = CopyOut(desk.processes.modulePath, buffer, capacity);
  // Like GetModuleFileNameW: a path that does not fit reports the buffer's full size.
  return desk.processes.modulePath.size() >= capacity ? capacity : length;
}

void PinLibrary() { Counted(Op::pinLibrary).locks.LoaderLockTaken(); }

RegistryKey OpenCurrentUserKey(const Char* path) { return Counted(Op::openCurrentUserKey).registry.Open(Text(path)); }

RegistryKey OpenSubkey(RegistryKey parent, const Char* name) {
  return Counted(Op::openSubkey).registry.OpenSubkey(parent, name);
}

void CloseKey(RegistryKey key) { Counted(Op::closeKey).registry.Close(key); }

bool ValueExists(RegistryKey key, const Char* name) { return Counted(Op::valueExists).registry.ValueExists(key, name); }

RegistryStatus QueryValue(RegistryKey key, const Char* name, std::uint32_t& type, std::uint8_t* data,
                          std::uint32_t& dataSize) {
  return Counted(Op::queryValue).registry.Query(key, name, type, data, dataSize);
}

RegistryStatus EnumValue(RegistryKey key, std::uint32_t index, Char* name, std::uint32_t& nameChars,
                         std::uint32_t& type, std::uint8_t* data, std::uint32_t& dataSize) {
  return Counted(Op::enumValue).registry.Enum(key, index, name, nameChars, type, data, dataSize);
}

void InitializeLock(LockId lock) { SimulatedDesktop::Current().locks.Initialize(lock); }

void DeleteLock(LockId lock) { SimulatedDesktop::Current().locks.Delete(lock); }

void EnterLock(LockId lock) { SimulatedDesktop::Current().locks.Enter(lock); }

void LeaveLock(LockId lock) { SimulatedDesktop::Current().locks.Leave(lock); }

void* ResizeBlock(void* block, std::size_t bytes) { return Counted(Op::resizeBlock).processes.Resize(block, bytes); }

void FreeBlock(void* block) { Counted(Op::freeBlock).processes.Free(block); }

}  // namespace vorlix::hook::platform
