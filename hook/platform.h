// Everything the hook logic asks of the system: windows, messages, the registry, locks, the module
// path and memory. Free functions over our own handle types, so the same logic links against the
// Win32 binding in the DLL and against the simulated desktop in native tests, fuzzing and
// benchmarks. Each function mirrors one system call and promises only what the logic relies on.
#pragma once

#include <cstddef>
#include <cstdint>

#include "library_entry.h"
#include "settings_schema.h"

namespace vorlix::hook::platform {

using Char = schema::Char;

// Pointer-sized like the system's handles, so no handle is cut on 64-bit systems.
struct WindowTag;
using Window = WindowTag*;
struct ProcedureTag;
using Procedure = ProcedureTag*;  // a window procedure's address, as GWL_WNDPROC holds it
struct RegistryKeyTag;
using RegistryKey = RegistryKeyTag*;

inline constexpr Window kNoWindow = nullptr;

struct Point {
  std::int32_t x;
  std::int32_t y;
};

// Screen rectangle; right and bottom are exclusive.
struct Rect {
  std::int32_t left;
  std::int32_t top;
  std::int32_t right;
  std::int32_t bottom;
};

// What the logic reads from the mouse hook record.
struct MouseRecord {
  Point pt;
  Window window;            // the window that is to receive the message
  std::int16_t wheelDelta;  // high word of mouseData
  // Not in the record itself: the hook procedure sets it from the message (WM_MOUSEHWHEEL).
  bool horizontal = false;
};

// Window messages, styles and codes the hook logic uses, under names of our own: the system's
// names are macros in <windows.h>, which the binding includes.
inline constexpr int kHcAction = 0;
inline constexpr std::uint32_t kWmNcDestroy = 0x0082;
inline constexpr std::uint32_t kWmGetDlgCode = 0x0087;
inline constexpr std::uint32_t kWmNextDlgCtl = 0x0028;
inline constexpr std::uint32_t kWmHScroll = 0x0114;
inline constexpr std::uint32_t kWmVScroll = 0x0115;
inline constexpr std::uint32_t kWmMouseMove = 0x0200;
inline constexpr std::uint32_t kWmMouseWheel = 0x020A;
inline constexpr std::uint32_t kWmMouseHWheel = 0x020E;
inline constexpr std::uint32_t kDlgcHasSetSel = 0x0008;
inline constexpr std::uint32_t kWsVScroll = 0x00200000;
inline constexpr std::uint32_t kWsHScroll = 0x00100000;
inline constexpr std::uint32_t kWsExMdiChild = 0x00000040;
inline constexpr std::uint32_t kWsExNoActivate = 0x08000000;
inline constexpr std::uint32_t kWsPopup = 0x80000000;
inline constexpr std::uint32_t kEsMultiline = 0x0004;
inline constexpr std::uint32_t kSbsVert = 0x0001;
inline constexpr std::uint32_t kSbsSizeBox = 0x0008;
inline constexpr std::uint32_t kSbsSizeGrip = 0x0010;
inline constexpr std::uint32_t kWheelPageScroll = 0xFFFFFFFF;  // WHEEL_PAGESCROLL
// Scroll-bar commands, the wParam of WM_VSCROLL and WM_HSCROLL: the two share them, up is left and
// down is right.
inline constexpr WParam kSbLineUp = 0;
inline constexpr WParam kSbLineDown = 1;
inline constexpr WParam kSbPageUp = 2;
inline constexpr WParam kSbPageDown = 3;
inline constexpr WParam kSbLineLeft = kSbLineUp;
inline constexpr WParam kSbLineRight = kSbLineDown;

// Text buffers of the system calls, in characters including the terminator.
inline constexpr std::uint32_t kClassNameChars = 128;
inline constexpr std::uint32_t kModulePathChars = 260;

// ---- The hook chain and the mouse hook record
LResult CallNextHook(int code, WParam wParam, LParam lParam);
MouseRecord ReadMouseRecord(LParam lParam);

// ---- Window queries
Window WindowAt(Point pt);         // WindowFromPoint: never a hidden or disabled window
// ChildWindowFromPointEx on the desktop, skipping invisible and transparent windows: the top-level
// window at a screen point, a disabled one too; the desktop window when there is none.
Window TopLevelAt(Point pt);
Window ParentOf(Window w);         // GetAncestor GA_PARENT: desktop for top level, none for it
Window ParentOrOwnerOf(Window w);  // GetParent: the parent; the owner only of a WS_POPUP top-level window
Window OwnerOf(Window w);          // GetWindow GW_OWNER: a top-level window's owner, whatever its style
Window FirstChildOf(Window w);     // GetWindow GW_CHILD
Window NextSiblingOf(Window w);    // GetWindow GW_HWNDNEXT
Window DesktopWindow();
std::uint32_t StyleOf(Window w);    // GetWindowLongW GWL_STYLE
std::uint32_t ExStyleOf(Window w);  // GetWindowLongW GWL_EXSTYLE
// GetClassNameW: the length copied (at most capacity - 1, always terminated), 0 on failure.
std::uint32_t ClassNameOf(Window w, Char* buffer, std::uint32_t capacity);
// GetWindowThreadProcessId: the thread id (0 on failure); processId gets the process id.
std::uint32_t ThreadAndProcessOf(Window w, std::uint32_t& processId);
bool IsEnabled(Window w);
bool IsVisible(Window w);
bool WindowRect(Window w, Rect& rect);

Window RootOf(Window w);           // GetAncestor GA_ROOT: the top-level window it lies in

// ---- The calling thread's input state
Window CaptureWindow();
Window FocusWindow();
// GetGUIThreadInfo for the calling thread: its capture and its focus in one query (each of the two
// single calls is a round trip to the window server of its own). False when it cannot be read.
struct ThreadInput {
  Window capture = kNoWindow;
  Window focus = kNoWindow;
};
bool ReadThreadInput(ThreadInput& input);
// GetForegroundWindow: the top-level window the user works in, or none.
Window ForegroundWindow();
// SetFocus also activates the focused window's top-level window.
void SetFocusTo(Window w);
std::uint32_t CurrentThreadId();
// GetAsyncKeyState: whether a key or a mouse button is down at the time of the call,
// whichever thread's queue has seen it go down. GetKeyboardState would answer only what the calling
// thread has taken from its own queue, and the thread a turn is delivered to is often one of a
// background window that never saw the key.
// For the mouse buttons it answers the physical ones, as GetAsyncKeyState does.
bool KeyHeld(std::uint8_t virtualKey);
// GetSystemMetrics SM_SWAPBUTTON: the physical left and right buttons mean right and left.
bool ButtonsSwapped();
// SystemParametersInfoW SPI_GETWHEELSCROLLLINES; false when the setting cannot be read.
bool WheelScrollLines(std::uint32_t& lines);
// SystemParametersInfoW SPI_GETWHEELSCROLLCHARS, the horizontal wheel's; false when it cannot be read.
bool WheelScrollChars(std::uint32_t& chars);

// ---- Messages and window procedures
// PostMessageW: false when the message was not queued (a window of a process of higher integrity,
// a full queue, a window destroyed meanwhile).
bool PostMessageTo(Window w, std::uint32_t message, WParam wParam, LParam lParam);
LResult SendMessageTo(Window w, std::uint32_t message, WParam wParam, LParam lParam);
// SetWindowLongPtrW GWL_WNDPROC: the previous procedure, or none when the swap failed.
Procedure ReplaceWindowProcedure(Window w, Procedure procedure);
// GetWindowLongPtrW GWL_WNDPROC: the window's current procedure, or none on failure.
Procedure WindowProcedureOf(Window w);
// The address under which SelMaskProc can be installed as a window procedure.
Procedure SelMaskProcedure();
LResult CallProcedure(Procedure procedure, Window w, std::uint32_t message, WParam wParam, LParam lParam);

// ---- Text
// lstrcmpiW(a, b) == 0.
bool EqualNoCase(const Char* a, const Char* b);

// ---- DPI awareness (Windows 10 version 1607 and later)
// DPI_AWARENESS_CONTEXT: the coordinate space a window or a thread sees the screen in. Each query
// answers none where the system has no such contexts, or w is gone.
struct DpiContextTag;
using DpiContext = DpiContextTag*;
inline constexpr DpiContext kNoDpiContext = nullptr;
DpiContext DpiContextOf(Window w);                 // GetWindowDpiAwarenessContext
DpiContext ThreadDpiContext();                     // GetThreadDpiAwarenessContext
bool SameDpiContext(DpiContext a, DpiContext b);   // AreDpiAwarenessContextsEqual
DpiContext SetThreadDpiContext(DpiContext context);  // SetThreadDpiAwarenessContext: the previous one

// ---- The main module
// GetModuleFileNameW for the process's executable: the length returned (capacity when the path was
// cut); the buffer is always terminated.
// Takes the loader lock: never called while one of the library's locks is held.
std::uint32_t MainModulePath(Char* buffer, std::uint32_t capacity);
// GetModuleHandleExW with GET_MODULE_HANDLE_EX_FLAG_PIN for this library: it stays loaded until the
// process ends. Takes the loader lock, like MainModulePath.
void PinLibrary();

// ---- Registry, for reading
inline constexpr std::uint32_t kRegSz = 1;
inline constexpr std::uint32_t kRegBinary = 3;
inline constexpr std::uint32_t kRegDword = 4;

enum class RegistryStatus { success, moreData, noMoreItems, failure };

// HKEY_CURRENT_USER\path, or a subkey of an open key; none on failure. Read access.
RegistryKey OpenCurrentUserKey(const Char* path);
RegistryKey OpenSubkey(RegistryKey parent, const Char* name);
void CloseKey(RegistryKey key);
bool ValueExists(RegistryKey key, const Char* name);
// RegQueryValueExW into data (dataSize bytes in, the value's size out).
RegistryStatus QueryValue(RegistryKey key, const Char* name, std::uint32_t& type, std::uint8_t* data,
                          std::uint32_t& dataSize);
// RegEnumValueW: nameChars is the buffer's capacity in, the name's length out; moreData when the
// name or the data does not fit.
RegistryStatus EnumValue(RegistryKey key, std::uint32_t index, Char* name, std::uint32_t& nameChars,
                         std::uint32_t& type, std::uint8_t* data, std::uint32_t& dataSize);

// ---- Locks (critical sections), one per purpose and per process
enum class LockId { settings, subclass, scrollCarry };
inline constexpr int kLockCount = 3;
void InitializeLock(LockId lock);
void DeleteLock(LockId lock);
void EnterLock(LockId lock);
void LeaveLock(LockId lock);

// ---- Memory: realloc semantics (none on failure, the block untouched); FreeBlock takes none too.
void* ResizeBlock(void* block, std::size_t bytes);
void FreeBlock(void* block);

}  // namespace vorlix::hook::platform
