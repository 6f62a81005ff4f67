// The wheel utility's settings: one registry key under HKEY_CURRENT_USER, written by the
// configuration program and read once per process by the hook library. Portable: no Win32
// header, so the hook logic's native tests and both programs share exactly these names.
#pragma once

#include <cstdint>

namespace vorlix::schema {

// UTF-16 text, as the system's "W" functions take it (wchar_t on Windows has the same layout).
using Char = char16_t;

inline constexpr const Char* kSettingsKey = u"Software\\Ostrel\\Vorlix";

// Behaviour switches: REG_DWORD values directly under the settings key, nonzero means on.
struct Switch {
  const Char* valueName;
  bool defaultOn;
};
inline constexpr Switch kTransferFocus{u"TransferFocus", true};
inline constexpr Switch kRequireForegroundWindow{u"RequireForegroundWindow", true};
inline constexpr Switch kRequireWheelableWindow{u"RequireWheelableWindow", false};
inline constexpr Switch kHorizontalWheel{u"HorizontalWheel", true};
// In the order the hook library reads them.
inline constexpr Switch kSwitches[] = {kTransferFocus, kRequireForegroundWindow, kRequireWheelableWindow,
                                       kHorizontalWheel};

// The wheel service's own settings, read when it starts (the hook library never reads them).
inline constexpr Switch kShowNotificationIcon{u"ShowNotificationIcon", true};
inline constexpr Switch kPauseInFullScreen{u"PauseInFullScreen", false};
// The pause hotkey: a REG_DWORD as a hotkey control reports it, the virtual-key code in the low
// byte and the HOTKEYF_ modifier bits in the next; 0 or missing means none.
inline constexpr const Char* kPauseHotKeyValue = u"PauseHotKey";

// Window class rules: one REG_DWORD flag word per rule, named by the class (or "<program>\class").
inline constexpr const Char* kSpecialWndClassesSubkey = u"SpecialWndClasses";
// Programs in which the hook stays inactive: only the value's name matters.
inline constexpr const Char* kExcludeApplicationsSubkey = u"ExcludeApplications";

// Rule flag word.
inline constexpr std::uint32_t SWC_TRANSLATE = 0x00001;
inline constexpr std::uint32_t SWC_NOFOCUS = 0x00002;
inline constexpr std::uint32_t SWC_FOCUS = 0x00004;
inline constexpr std::uint32_t SWC_ALWAYS = 0x10000;
inline constexpr std::uint32_t SWC_IFSCROLLBAR = 0x20000;
inline constexpr std::uint32_t SWC_NEVER = 0x40000;

// The words the configuration program shows for each flag.
struct RuleFlagWord {
  std::uint32_t mask;
  const Char* word;
};
inline constexpr RuleFlagWord kRuleFlagWords[] = {
    {SWC_TRANSLATE, u"Translate"}, {SWC_NOFOCUS, u"NoFocus"},         {SWC_FOCUS, u"Focus"},
    {SWC_ALWAYS, u"Always"},       {SWC_IFSCROLLBAR, u"IfScrollBar"}, {SWC_NEVER, u"Never"},
};

// The longest rule name the hook library's enumeration buffer holds (391 characters with the
// terminator); the rule dialog accepts longer class names, which the hook library then skips.
inline constexpr std::uint32_t kRuleNameBufferChars = 391;

}  // namespace vorlix::schema
