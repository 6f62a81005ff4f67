/*
 * Shows the window's error messages and beeps through two replaceable function pointers, which
 * hold the system's own functions until a setter changes them.
 */
#include "check_message.h"

namespace pkrverchk {
namespace {

MessageBoxFunction g_messageBox = &::MessageBoxW;
BeepFunction g_beep = &::MessageBeep;

}  // namespace

int ShowCheckMessage(HWND owner, const std::wstring& text) {
  return g_messageBox(owner, text.c_str(), kMessageTitle, kMessageFlags);
}

// MB_OK is the system's default sound.
void SoundBeep() { g_beep(MB_OK); }

// The fallback keeps the pointer callable after a null argument.
void SetMessageBoxFunction(MessageBoxFunction function) { g_messageBox = function ? function : &::MessageBoxW; }
void SetBeepFunction(BeepFunction function) { g_beep = function ? function : &::MessageBeep; }

}  // namespace pkrverchk
