// The platform layer on Win32: each function is the one system call it is named after, with the
// portable handle types converted at the edge. Window handles and procedures stay pointer-sized
// (SetWindowLongPtrW, not SetWindowLongW, which would cut a 64-bit procedure address).
#include <windows.h>

#include <cstdlib>

#include "focus_transfer.h"
#include "platform.h"
#include "unique_handle.h"
#include "wide_text.h"
#include "binding_call_count.h"

namespace {

// The bytes of the library's own blocks (the class lists), as the C runtime sizes them.
std::int64_t CountedBytes([[maybe_unused]] void* block) {
#ifdef VORLIX_COUNT_BINDING_CALLS
  // A null block counts as zero bytes, which lets ResizeBlock treat a first allocation as growth
  // from nothing.
  if (block != nullptr) return static_cast<std::int64_t>(_msize(block));
#endif
  return 0;
}

void CountBytes([[maybe_unused]] std::int64_t change) {
#ifdef VORLIX_COUNT_BINDING_CALLS
  ::vorlix::hook::bench::liveBlockBytes += change;
#endif
}

}  // namespace

namespace vorlix::hook::platform {

namespace {

HWND Native(Window w) { return reinterpret_cast<HWND>(w); }
Window Portable(HWND w) { return reinterpret_cast<Window>(w); }
HKEY Native(RegistryKey key) { return reinterpret_cast<HKEY>(key); }
using win::Wide;

// The subclass procedure as the system calls it: WNDPROC's calling convention (__stdcall on i686)
// around the portable procedure.
LRESULT CALLBACK SelMaskThunk(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept {
  return static_cast<LRESULT>(
      SelMaskProc(Portable(window), message, static_cast<WParam>(wParam), static_cast<LParam>(lParam)));
}

// Only the two outcomes a caller can act on, a buffer too small and the end of an enumeration,
// keep their own status. Any other error, a missing value included, becomes failure.
RegistryStatus StatusOf(LSTATUS status) {
  switch (status) {
    case ERROR_SUCCESS:
      return RegistryStatus::success;
    case ERROR_MORE_DATA:
      return RegistryStatus::moreData;
    case ERROR_NO_MORE_ITEMS:
      return RegistryStatus::noMoreItems;
    default:
      return RegistryStatus::failure;
  }
}

// Null stands for every failure, whether the key is missing or access is denied. A key that is
// returned belongs to the caller, who releases it with CloseKey.
RegistryKey OpenForReading(HKEY parent, const Char* path) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(parent, Wide(path), 0, KEY_READ, &key) != ERROR_SUCCESS) return nullptr;
  return reinterpret_cast<RegistryKey>(key);
}

// One critical section per lock; the library's attach and detach initialise and delete them.
CRITICAL_SECTION locks[kLockCount];

CRITICAL_SECTION& LockOf(LockId lock) { return locks[static_cast<int>(lock)]; }

}  // namespace

// The system ignores the hook handle in this call, so null is enough and the handle need not be
// stored.
LResult CallNextHook(int code, WParam wParam, LParam lParam) {
  VORLIX_WINDOW_CALL();
  return static_cast<LResult>(CallNextHookEx(nullptr, code, static_cast<WPARAM>(wParam), static_cast<LPARAM>(lParam)));
}

// lParam must be the pointer the system hands to a mouse hook, valid only during that hook call;
// the fields are copied out. The wheel delta is the high word of mouseData and has to be read as
// signed: a turn of -120 arrives as 0xFF88, which would be 65416 without the cast to 16 signed
// bits.
MouseRecord ReadMouseRecord(LParam lParam) {
  const auto* record = reinterpret_cast<const MOUSEHOOKSTRUCTEX*>(lParam);
  return {{record->pt.x, record->pt.y},
          Portable(record->hwnd),
          static_cast<std::int16_t>(HIWORD(record->mouseData)),
          false};
}

Window WindowAt(Point pt) {
  VORLIX_WINDOW_CALL();
  return Portable(WindowFromPoint(POINT{pt.x, pt.y}));
}

Window TopLevelAt(Point pt) {
  VORLIX_WINDOW_CALL();
  // The desktop's client coordinates are screen coordinates.
  return Portable(
      ChildWindowFromPointEx(GetDesktopWindow(), POINT{pt.x, pt.y}, CWP_SKIPINVISIBLE | CWP_SKIPTRANSPARENT));
}

// The true parent, never the owner: a top-level window gives the desktop window here, so a walk
// upwards must stop there. ParentOrOwnerOf differs on exactly this point.
Window ParentOf(Window w) {
  VORLIX_WINDOW_CALL();
  return Portable(GetAncestor(Native(w), GA_PARENT));
}

Window RootOf(Window w) {
  VORLIX_WINDOW_CALL();
  return Portable(GetAncestor(Native(w), GA_ROOT));
}

// A child window gives its parent, but an owned popup gives its owner, so a walk with this
// function can leave the top-level window it began in.
Window ParentOrOwnerOf(Window w) {
  VORLIX_WINDOW_CALL();
  return Portable(GetParent(Native(w)));
}

Window OwnerOf(Window w) {
  VORLIX_WINDOW_CALL();
  return Portable(GetWindow(Native(w), GW_OWNER));
}

Window FirstChildOf(Window w) {
  VORLIX_WINDOW_CALL();
  return Portable(GetWindow(Native(w), GW_CHILD));
}

Window NextSiblingOf(Window w) {
  VORLIX_WINDOW_CALL();
  return Portable(GetWindow(Native(w), GW_HWNDNEXT));
}

Window DesktopWindow() {
  VORLIX_WINDOW_CALL();
  return Portable(GetDesktopWindow());
}

// Zero can mean a failed call as well as a window without style bits; the two are not told apart.
std::uint32_t StyleOf(Window w) {
  VORLIX_WINDOW_CALL();
  return static_cast<std::uint32_t>(GetWindowLongW(Native(w), GWL_STYLE));
}

std::uint32_t ExStyleOf(Window w) {
  VORLIX_WINDOW_CALL();
  return static_cast<std::uint32_t>(GetWindowLongW(Native(w), GWL_EXSTYLE));
}

// Returns the length without the terminator. A name longer than the buffer is cut to capacity - 1
// characters, and a failed call leaves an empty string, so the buffer is terminated whenever
// capacity is not zero.
std::uint32_t ClassNameOf(Window w, Char* buffer, std::uint32_t capacity) {
  VORLIX_WINDOW_CALL();
  if (capacity == 0) return 0;
  const int length = GetClassNameW(Native(w), Wide(buffer), static_cast<int>(capacity));
  if (length <= 0) {
    buffer[0] = u'\0';
    return 0;
  }
  return static_cast<std::uint32_t>(length);
}

// Both ids are zero when the window no longer exists, because process starts at zero and is copied
// out regardless.
std::uint32_t ThreadAndProcessOf(Window w, std::uint32_t& processId) {
  VORLIX_WINDOW_CALL();
  DWORD process = 0;
  const DWORD thread = GetWindowThreadProcessId(Native(w), &process);
  processId = process;
  return thread;
}

bool IsEnabled(Window w) {
  VORLIX_WINDOW_CALL();
  return IsWindowEnabled(Native(w)) != FALSE;
}

bool IsVisible(Window w) {
  VORLIX_WINDOW_CALL();
  return IsWindowVisible(Native(w)) != FALSE;
}

bool WindowRect(Window w, Rect& rect) {
  VORLIX_WINDOW_CALL();
  RECT r{};
  if (!GetWindowRect(Native(w), &r)) return false;
  rect = {r.left, r.top, r.right, r.bottom};
  return true;
}

Window CaptureWindow() {
  VORLIX_WINDOW_CALL();
  return Portable(GetCapture());
}

Window FocusWindow() {
  VORLIX_WINDOW_CALL();
  return Portable(GetFocus());
}

// Capture and focus of the calling thread come from a single query. On failure input is left
// untouched, so the caller must get both values another way.
bool ReadThreadInput(ThreadInput& input) {
  VORLIX_WINDOW_CALL();
  GUITHREADINFO info{};
  // The system rejects the structure unless its size is filled in first.
  info.cbSize = sizeof info;
  if (!GetGUIThreadInfo(GetCurrentThreadId(), &info)) return false;
  input.capture = Portable(info.hwndCapture);
  input.focus = Portable(info.hwndFocus);
  return true;
}

Window ForegroundWindow() {
  VORLIX_WINDOW_CALL();
  return Portable(GetForegroundWindow());
}

void SetFocusTo(Window w) {
  VORLIX_WINDOW_CALL();
  SetFocus(Native(w));
}

std::uint32_t CurrentThreadId() {
  VORLIX_WINDOW_CALL();
  return GetCurrentThreadId();
}

bool KeyHeld(std::uint8_t virtualKey) {
  VORLIX_WINDOW_CALL();
  constexpr SHORT kDownNow = static_cast<SHORT>(0x8000);
  return (GetAsyncKeyState(virtualKey) & kDownNow) != 0;
}

bool ButtonsSwapped() {
  VORLIX_WINDOW_CALL();
  return GetSystemMetrics(SM_SWAPBUTTON) != 0;
}

namespace {

bool ReadWheelSetting(UINT action, std::uint32_t& setting) {
  VORLIX_WINDOW_CALL();
  UINT value = 0;
  if (!SystemParametersInfoW(action, 0, &value, 0)) return false;
  setting = value;
  return true;
}

}  // namespace

bool WheelScrollLines(std::uint32_t& lines) { return ReadWheelSetting(SPI_GETWHEELSCROLLLINES, lines); }

bool WheelScrollChars(std::uint32_t& chars) { return ReadWheelSetting(SPI_GETWHEELSCROLLCHARS, chars); }

// True means only that the message entered the queue, not that the window handled it. False covers
// a full queue, a destroyed window and a refusal because the target runs at a higher integrity
// level.
bool PostMessageTo(Window w, std::uint32_t message, WParam wParam, LParam lParam) {
  VORLIX_WINDOW_CALL();
  return PostMessageW(Native(w), message, static_cast<WPARAM>(wParam), static_cast<LPARAM>(lParam)) != FALSE;
}

// Blocks until the window's procedure has returned, even when the window belongs to another
// thread.
LResult SendMessageTo(Window w, std::uint32_t message, WParam wParam, LParam lParam) {
  VORLIX_WINDOW_CALL();
  return static_cast<LResult>(SendMessageW(Native(w), message, static_cast<WPARAM>(wParam), static_cast<LPARAM>(lParam)));
}

// The returned value may be a handle standing for a procedure rather than a code address, so it
// must be called only through CallProcedure.
Procedure ReplaceWindowProcedure(Window w, Procedure procedure) {
  VORLIX_WINDOW_CALL();
  const LONG_PTR previous = SetWindowLongPtrW(Native(w), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(procedure));
  return reinterpret_cast<Procedure>(previous);
}

Procedure WindowProcedureOf(Window w) {
  VORLIX_WINDOW_CALL();
  return reinterpret_cast<Procedure>(GetWindowLongPtrW(Native(w), GWLP_WNDPROC));
}

// Hands out the thunk, not SelMaskProc, since the system must call the address with its own
// convention. A comparison with WindowProcedureOf has to use this same address.
Procedure SelMaskProcedure() { return reinterpret_cast<Procedure>(&SelMaskThunk); }

LResult CallProcedure(Procedure procedure, Window w, std::uint32_t message, WParam wParam, LParam lParam) {
  VORLIX_WINDOW_CALL();
  return static_cast<LResult>(CallWindowProcW(reinterpret_cast<WNDPROC>(procedure), Native(w), message,
                                              static_cast<WPARAM>(wParam), static_cast<LPARAM>(lParam)));
}

// Compares by the user's locale without regard to case, so "Edit" equals "EDIT".
bool EqualNoCase(const Char* a, const Char* b) {
  VORLIX_NAME_COMPARISON();
  return lstrcmpiW(Wide(a), Wide(b)) == 0;
}

std::uint32_t MainModulePath(Char* buffer, std::uint32_t capacity) {
  if (capacity == 0) return 0;
  const DWORD length = GetModuleFileNameW(nullptr, Wide(buffer), capacity);
  // Windows XP leaves a cut path unterminated.
  if (length >= capacity) {
    buffer[capacity - 1] = u'\0';
    // A result equal to capacity tells the caller the path was cut. With room for 260, a path of
    // 259 characters returns 259 and is whole, while one of 300 returns 260 and leaves 259
    // characters and the terminator.
    return capacity;
  }
  buffer[length] = u'\0';
  return length;
}

// Keeps the library loaded until the process ends, whatever is freed later, so a window that still
// has SelMaskThunk as its procedure never calls into unmapped code.
void PinLibrary() {
  // Any address inside this module names it; the handle needs no release once pinned.
  HMODULE self = nullptr;
  GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_PIN,
                     reinterpret_cast<LPCWSTR>(&SelMaskThunk), &self);
}

RegistryKey OpenCurrentUserKey(const Char* path) { return OpenForReading(HKEY_CURRENT_USER, path); }

RegistryKey OpenSubkey(RegistryKey parent, const Char* name) { return OpenForReading(Native(parent), name); }

void CloseKey(RegistryKey key) { RegCloseKey(Native(key)); }

// Asks for neither type nor data, so a value of any type and size counts as present.
bool ValueExists(RegistryKey key, const Char* name) {
  return RegQueryValueExW(Native(key), Wide(name), nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
}

// dataSize is in bytes and goes both ways: the buffer's capacity in, the value's size out. A
// 10-byte value read into 4 bytes gives moreData and sets dataSize to 10. String data is not
// certain to end with a terminator.
RegistryStatus QueryValue(RegistryKey key, const Char* name, std::uint32_t& type, std::uint8_t* data,
                          std::uint32_t& dataSize) {
  DWORD valueType = 0;
  DWORD size = dataSize;
  const LSTATUS status = RegQueryValueExW(Native(key), Wide(name), nullptr, &valueType, data, &size);
  type = valueType;
  dataSize = size;
  return StatusOf(status);
}

// nameChars goes in as a capacity that includes the terminator and comes out as a length without
// it. Both sizes must be set again before each call: after reading "Grid" nameChars is 4, too
// small even for that name next time. Indexes run from 0 until noMoreItems.
RegistryStatus EnumValue(RegistryKey key, std::uint32_t index, Char* name, std::uint32_t& nameChars,
                         std::uint32_t& type, std::uint8_t* data, std::uint32_t& dataSize) {
  DWORD nameLength = nameChars;
  DWORD valueType = 0;
  DWORD size = dataSize;
  const LSTATUS status =
      RegEnumValueW(Native(key), index, Wide(name), &nameLength, nullptr, &valueType, data, &size);
  nameChars = nameLength;
  type = valueType;
  dataSize = size;
  return StatusOf(status);
}

void InitializeLock(LockId lock) { InitializeCriticalSection(&LockOf(lock)); }

void DeleteLock(LockId lock) { DeleteCriticalSection(&LockOf(lock)); }

// The owning thread may enter again without blocking, but each entry needs its own LeaveLock
// before another thread gets in.
void EnterLock(LockId lock) { EnterCriticalSection(&LockOf(lock)); }

void LeaveLock(LockId lock) { LeaveCriticalSection(&LockOf(lock)); }

void* ResizeBlock(void* block, std::size_t bytes) {
  // Read before the resize, because realloc may free the old block. Growing from 64 to 160 bytes
  // then adds 96.
  const std::int64_t before = CountedBytes(block);
  void* resized = std::realloc(block, bytes);
  // On failure the old block is still valid and still the caller's, so the count stays as it was.
  if (resized != nullptr) CountBytes(CountedBytes(resized) - before);
  return resized;
}

void FreeBlock(void* block) {
  // The size can be read only while the block is still allocated, so this comes before the free. A
  // null block changes nothing.
  CountBytes(-CountedBytes(block));
  std::free(block);
}

}  // namespace vorlix::hook::platform
