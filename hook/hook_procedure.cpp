#include "hook_procedure.h"

#include <optional>

#include "class_list.h"
#include "focus_transfer.h"
#include "foreground_rule.h"
#include "process_state.h"
#include "scroll_translation.h"
#include "settings_set.h"
#include "settings_store.h"
#include "target_point.h"
#include "window_at_point.h"

namespace vorlix::hook {

namespace {

constexpr LResult kDiscard = 1;
constexpr LResult kPassOn = 0;
constexpr std::uint8_t kKeyDown = 0x80;
// The desktop window's class, as "About Window Classes" names it among the system classes.
constexpr const Char* kDesktopClass = u"#32769";
constexpr std::uint8_t kVkLButton = 0x01;
constexpr std::uint8_t kVkRButton = 0x02;

struct KeyBit {
  std::uint8_t virtualKey;
  std::uint32_t mkBit;
};
constexpr KeyBit kKeyBits[] = {
    {kVkLButton, 0x0001},  // VK_LBUTTON -> MK_LBUTTON
    {0x04, 0x0010},  // VK_MBUTTON -> MK_MBUTTON
    {kVkRButton, 0x0002},  // VK_RBUTTON -> MK_RBUTTON
    {0x05, 0x0020},  // VK_XBUTTON1 -> MK_XBUTTON1
    {0x06, 0x0040},  // VK_XBUTTON2 -> MK_XBUTTON2
    {0x11, 0x0008},  // VK_CONTROL -> MK_CONTROL
    {0x10, 0x0004},  // VK_SHIFT -> MK_SHIFT
};

enum class Ancestry { plain, inAutoSuggest, inModernHost };

LResult RedirectToTarget(const platform::MouseRecord& record, WheelTarget& found, LResult next);
LResult HandleNoTarget(const platform::MouseRecord& record, const WheelTarget& found, LResult next);
bool SystemDeliversToTheSite(const platform::MouseRecord& record, const WheelTarget& found);
LResult AfterFailedPost(const platform::MouseRecord& record, const WheelTarget& found, LResult next);
void FollowWithFocus(WindowClass& receiver, std::optional<platform::Window> focusNow);
platform::ThreadInput ReadThreadInput();
void ReadHeldKeys(std::uint8_t (&keys)[256]);
bool IsCandidate(WindowClass& w);
Ancestry AncestryOf(platform::Window candidate, platform::Window desktop, platform::Window& modernHost);
WParam LowHigh(std::uint32_t low, std::uint32_t high);

}  // namespace

LResult MouseHookProc(int code, WParam wParam, LParam lParam) {
  // The rest of the hook chain is called first, for every message and before anything is decided:
  // a negative code must go on untouched; the programs whose hooks follow see every message, also
  // the turns this hook takes over (a hook that returns without calling on cuts them off); and their
  // answer comes first, so that a message another hook has discarded is neither posted elsewhere nor
  // translated here.
  const LResult next = platform::CallNextHook(code, wParam, lParam);
  // Every mouse message of every GUI thread passes here: turn away all but wheel messages before
  // any window is looked at or any lock is taken.
  if (next != 0 || code != platform::kHcAction) return next;
  if (wParam != platform::kWmMouseWheel && wParam != platform::kWmMouseHWheel) return next;
  // Paused: the turn goes on as the system delivers it, before the settings are even looked at.
  if (ServicePaused()) return next;
  // The settings this turn began with stay whole until it ends, whatever a reload does meanwhile.
  const SettingsPin pin;
  if (!IsHookActiveHere()) return next;
  const bool horizontal = wParam == platform::kWmMouseHWheel;
  if (horizontal && !CurrentSettings().horizontalWheel) return next;

  platform::MouseRecord record = platform::ReadMouseRecord(lParam);
  record.horizontal = horizontal;
  // The hook record's mouseData is documented to carry the delta of WM_MOUSEWHEEL only: a tilt whose
  // record names none goes on as the system delivers it, with the delta in its own wParam.
  if (horizontal && record.wheelDelta == 0) return next;
  WheelTarget found = FindWheelTarget(record.pt);
  // Over a disabled frame the search found a window behind it: the user points at no window.
  if (LiesBehindADisabledWindow(record.pt, found.underCursor, record.window)) found = WheelTarget{};
  // Modern windows scroll only from the system's own delivery: a post would be lost on them. Where
  // the system delivers the turn elsewhere (the focus of another window), the turn has no target.
  if (found.leftToSystem && SystemDeliversToTheSite(record, found)) return next;
  if (found.target != platform::kNoWindow) return RedirectToTarget(record, found, next);
  return HandleNoTarget(record, found, next);
}

WheelTarget FindWheelTarget(platform::Point pt) {
  WheelTarget found;
  found.underCursor = platform::WindowAt(pt);
  // The way up passes the desktop window when no window below it is a target: its class name is
  // known without asking (a round trip to another process where the desktop is that process's).
  const platform::Window desktop = platform::DesktopWindow();
  for (platform::Window w = found.underCursor; w != platform::kNoWindow; w = platform::ParentOf(w)) {
    // Each list asks for the class name of the same window: it is read once, when first needed.
    WindowClass windowClass = w == desktop ? WindowClass(w, kDesktopClass) : WindowClass(w);
    if (WindowMatches(ModernInputSiteClasses(), windowClass)) {
      found.leftToSystem = true;
      found.site = w;
      return found;
    }
    if (WindowMatches(NeverClasses(), windowClass) || !IsCandidate(windowClass)) continue;
    const Ancestry ancestry = AncestryOf(w, desktop, found.site);
    found.blocked = ancestry == Ancestry::inAutoSuggest;
    found.leftToSystem = ancestry == Ancestry::inModernHost;
    if (ancestry != Ancestry::plain) return found;
    found.target = w;
    found.targetClass = windowClass;
    return found;
  }
  return found;
}

std::uint32_t KeyStateBits(const std::uint8_t (&keys)[256]) {
  std::uint32_t bits = 0;
  for (const KeyBit& key : kKeyBits) {
    if (keys[key.virtualKey] & kKeyDown) bits |= key.mkBit;
  }
  return bits;
}

namespace {

LResult RedirectToTarget(const platform::MouseRecord& record, WheelTarget& found, LResult next) {
  WindowClass& targetClass = found.targetClass;
  const platform::Window target = targetClass.window();
  const platform::ThreadInput input = ReadThreadInput();
  // A window that holds the capture (a drag, a menu) gets the wheel as the system meant it.
  if (input.capture != platform::kNoWindow && input.capture != target) return kPassOn;
  if (!PassesForegroundRule(target, record.window)) return kDiscard;
  switch (TranslateToScroll(record, targetClass)) {
    case Translation::handled:
      FollowWithFocus(targetClass, input.focus);
      return kDiscard;
    case Translation::postFailed:
      return AfterFailedPost(record, found, next);
    case Translation::notWanted:
      break;
  }
  if (target == record.window) return next;

  std::uint8_t keys[256] = {};
  ReadHeldKeys(keys);
  const auto delta = static_cast<std::uint16_t>(record.wheelDelta);
  const platform::Point pt = PointInWindowCoordinates(target, record.pt);
  const auto x = static_cast<std::uint16_t>(pt.x);
  const auto y = static_cast<std::uint16_t>(pt.y);
  const std::uint32_t message = record.horizontal ? platform::kWmMouseHWheel : platform::kWmMouseWheel;
  // A window of an elevated program, a full queue or a window gone meanwhile takes no post.
  if (!platform::PostMessageTo(target, message, LowHigh(KeyStateBits(keys), delta),
                               static_cast<LParam>(LowHigh(x, y)))) {
    return AfterFailedPost(record, found, next);
  }
  FollowWithFocus(targetClass, input.focus);
  return kDiscard;
}

LResult HandleNoTarget(const platform::MouseRecord& record, const WheelTarget& found, LResult next) {
  if (CurrentSettings().requireWheelableWindow) return kDiscard;
  if (CurrentSettings().requireForegroundWindow && !found.blocked) {
    if (found.underCursor == platform::kNoWindow) return kDiscard;
    if (!PassesForegroundRule(found.underCursor, record.window)) return kDiscard;
  }
  WindowClass messageClass(record.window);
  switch (TranslateToScroll(record, messageClass)) {
    case Translation::handled:
      FollowWithFocus(messageClass, std::nullopt);
      return kDiscard;
    case Translation::postFailed:
    case Translation::notWanted:
      break;
  }
  return next;
}

// The one place where the focus follows a turn, and only one that is on its way (posted, or turned
// into scroll commands): a failed post must leave the focus where it was. The posts are handled
// later on the receiver's thread, which is this one whenever the focus moves, so the focus is there
// when they arrive. focusNow is the calling thread's focus when it has been read already.
void FollowWithFocus(WindowClass& receiver, std::optional<platform::Window> focusNow) {
  if (!WantsFocus(receiver)) return;
  if (focusNow) {
    MoveFocusTo(receiver.window(), *focusNow);
  } else {
    MoveFocusTo(receiver.window());
  }
}

// Under pointer routing, and under hybrid routing over a Store app, the message window is the window
// under the cursor, which lies in the site. Under focus routing it is the focus, and the site gets the
// turn only when the focus is inside it: with the focus in an edit box beside a XAML island of the
// same top-level window, the edit box gets the turn and the island nothing.
bool SystemDeliversToTheSite(const platform::MouseRecord& record, const WheelTarget& found) {
  if (record.window == found.underCursor) return true;
  for (platform::Window w = record.window; w != platform::kNoWindow; w = platform::ParentOf(w)) {
    if (w == found.site) return true;
  }
  return false;
}

// The original message reaches the window the user points at only when the system is delivering it
// there; anywhere else (the focus window, under focus routing) it would scroll what the user is not
// pointing at, so the turn is discarded.
LResult AfterFailedPost(const platform::MouseRecord& record, const WheelTarget& found, LResult next) {
  return record.window == found.underCursor ? next : kDiscard;
}

// The capture and the focus in one query where the system answers it, else one call each.
platform::ThreadInput ReadThreadInput() {
  platform::ThreadInput input;
  if (platform::ReadThreadInput(input)) return input;
  return {platform::CaptureWindow(), platform::FocusWindow()};
}

// The keys and buttons as they are at the turn, whichever program's thread saw them go down; only
// those the MK_ bits name are asked for. The buttons are read as they are pressed, the MK_ bits name
// what they mean: the swap is asked only when one of the two is down, the only turn it changes.
void ReadHeldKeys(std::uint8_t (&keys)[256]) {
  for (const KeyBit& key : kKeyBits) {
    if (platform::KeyHeld(key.virtualKey)) keys[key.virtualKey] = kKeyDown;
  }
  std::uint8_t& left = keys[kVkLButton];
  std::uint8_t& right = keys[kVkRButton];
  if (left != right && platform::ButtonsSwapped()) {
    const std::uint8_t physicalLeft = left;
    left = right;
    right = physicalLeft;
  }
}

bool IsCandidate(WindowClass& w) {
  const std::uint32_t style = platform::StyleOf(w.window());
  if (style & (platform::kWsVScroll | platform::kWsHScroll)) return true;
  if (WindowMatches(AlwaysClasses(), w)) return true;
  // The style is tested first: it is already at hand, and the list match may have to read the class
  // name.
  return (style & platform::kEsMultiline) && WindowMatches(MultilineEditClasses(), w);
}

// Nearest ancestor first; the first of the two kinds met decides. modernHost gets the modern one.
// Both lists are built in, and neither names the desktop window's class: the way up ends below it,
// without reading its name.
Ancestry AncestryOf(platform::Window candidate, platform::Window desktop, platform::Window& modernHost) {
  for (platform::Window a = platform::ParentOf(candidate); a != platform::kNoWindow && a != desktop;
       a = platform::ParentOf(a)) {
    WindowClass ancestor(a);
    if (WindowMatches(NoTargetParentClasses(), ancestor)) return Ancestry::inAutoSuggest;
    if (WindowMatches(ModernInputSiteClasses(), ancestor)) {
      modernHost = a;
      return Ancestry::inModernHost;
    }
  }
  return Ancestry::plain;
}

// MAKEWPARAM / MAKELPARAM: two 16-bit halves of a zero-extended 32-bit word.
WParam LowHigh(std::uint32_t low, std::uint32_t high) {
  return static_cast<WParam>(((high & 0xFFFFu) << 16) | (low & 0xFFFFu));
}

}  // namespace

}  // namespace vorlix::hook
