#include "layout_check.h"

#include <commctrl.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>

#include "window_dc.h"
#include "window_text.h"

namespace vorlix::test {
namespace {

using win::SelectedObject;
using win::WindowDC;
using win::WindowText;

// Room that a control keeps around its text, in pixels at 96 DPI: a push button's frame and
// focus rectangle, a check box's square and the gap before its text.
constexpr int kButtonMargin = 3;
constexpr int kCheckSquare = 13;
constexpr int kDefaultDpi = 96;

struct Control {
  HWND window;
  std::wstring className;
  DWORD style;
  RECT rect;  // in the parent's client coordinates
  std::wstring text;
};

std::string Narrow(const std::wstring& text) {
  std::string narrow;
  for (wchar_t c : text) narrow += (c >= 0x20 && c < 0x7F) ? static_cast<char>(c) : '?';
  return narrow;
}

std::string Describe(const Control& control) {
  std::ostringstream out;
  out << Narrow(control.className) << " " << ::GetDlgCtrlID(control.window) << " \"" << Narrow(control.text) << "\" at ("
      << control.rect.left << "," << control.rect.top << ")-(" << control.rect.right << "," << control.rect.bottom << ")";
  return out.str();
}

std::wstring ClassOf(HWND window) {
  wchar_t name[128] = {};
  ::GetClassNameW(window, name, 128);
  return name;
}

bool IsClass(const Control& control, const wchar_t* name) { return ::lstrcmpiW(control.className.c_str(), name) == 0; }

bool IsGroupBox(const Control& control) {
  return IsClass(control, WC_BUTTONW) && (control.style & BS_TYPEMASK) == BS_GROUPBOX;
}

bool IsContainer(const Control& control) { return IsGroupBox(control) || IsClass(control, WC_TABCONTROLW); }

bool Contains(const RECT& outer, const RECT& inner) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right && inner.bottom <= outer.bottom;
}

int Scaled(int pixelsAt96) { return ::MulDiv(pixelsAt96, static_cast<int>(ScreenDpi()), kDefaultDpi); }

// The size the text takes in the control's font: on one line, or broken into lines `width` wide.
SIZE TextSize(const Control& control, UINT format, int width) {
  WindowDC dc(control.window);
  auto font = reinterpret_cast<HFONT>(::SendMessageW(control.window, WM_GETFONT, 0, 0));
  if (!font) font = static_cast<HFONT>(::GetStockObject(SYSTEM_FONT));
  const SelectedObject selected(dc.get(), font);
  RECT rect{0, 0, width, 0};
  ::DrawTextW(dc.get(), control.text.c_str(), -1, &rect, format | DT_CALCRECT);
  return SIZE{rect.right - rect.left, rect.bottom - rect.top};
}

// No value for controls whose text is not laid out by this check (edits, lists, icons, lines).
struct TextRoom {
  UINT format;
  int width, height;
};

bool RoomFor(const Control& control, TextRoom& room) {
  RECT client{};
  ::GetClientRect(control.window, &client);
  const int width = client.right, height = client.bottom;
  if (IsClass(control, WC_STATICW)) {
    const DWORD type = control.style & SS_TYPEMASK;
    const UINT prefix = (control.style & SS_NOPREFIX) ? DT_NOPREFIX : 0;
    if (type == SS_LEFT || type == SS_CENTER || type == SS_RIGHT) {
      room = {DT_WORDBREAK | DT_EXPANDTABS | prefix, width, height};
      return true;
    }
    if (type == SS_LEFTNOWORDWRAP || type == SS_SIMPLE) {
      room = {DT_SINGLELINE | DT_EXPANDTABS | prefix, width, height};
      return true;
    }
    return false;
  }
  if (!IsClass(control, WC_BUTTONW)) return false;
  const UINT lines = (control.style & BS_MULTILINE) ? DT_WORDBREAK : DT_SINGLELINE;
  switch (control.style & BS_TYPEMASK) {
    case BS_PUSHBUTTON:
    case BS_DEFPUSHBUTTON:
      room = {lines, width - 2 * Scaled(kButtonMargin), height - 2 * Scaled(kButtonMargin)};
      return true;
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON:
    case BS_3STATE:
    case BS_AUTO3STATE:
      room = {lines, width - Scaled(kCheckSquare) - Scaled(kButtonMargin), height};
      return true;
    case BS_GROUPBOX:
      // The caption sits in the top edge between two short stretches of the frame.
      room = {DT_SINGLELINE, width - 2 * Scaled(kButtonMargin + kButtonMargin), height};
      return true;
    default:
      return false;
  }
}

void CheckText(const Control& control, std::vector<std::string>& faults) {
  TextRoom room{};
  if (!RoomFor(control, room)) return;
  if (IsClass(control, WC_BUTTONW) && (control.style & BS_TYPEMASK) != BS_GROUPBOX &&
      (control.style & BS_TYPEMASK) != BS_PUSHBUTTON && (control.style & BS_TYPEMASK) != BS_DEFPUSHBUTTON) {
    // A check box or radio button needs room for its square even without a caption.
    RECT client{};
    ::GetClientRect(control.window, &client);
    if (client.right < Scaled(kCheckSquare) || client.bottom < Scaled(kCheckSquare) - 1) {
      faults.push_back("square does not fit: " + Describe(control));
    }
  }
  if (control.text.empty()) return;
  const SIZE needed = TextSize(control, room.format, room.width);
  if (needed.cx > room.width || needed.cy > room.height) {
    std::ostringstream out;
    out << "text needs " << needed.cx << "x" << needed.cy << " but has " << room.width << "x" << room.height << ": "
        << Describe(control);
    faults.push_back(out.str());
  }
}

std::vector<Control> VisibleChildren(HWND window) {
  std::vector<Control> children;
  for (HWND child = ::GetWindow(window, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
    if (!::IsWindowVisible(child)) continue;
    Control control{child, ClassOf(child), static_cast<DWORD>(::GetWindowLongW(child, GWL_STYLE)), {}, WindowText(child)};
    ::GetWindowRect(child, &control.rect);
    ::MapWindowPoints(HWND_DESKTOP, window, reinterpret_cast<POINT*>(&control.rect), 2);
    children.push_back(std::move(control));
  }
  return children;
}

}  // namespace

std::vector<std::string> LayoutFaults(HWND window, const std::vector<int>& cutOff) {
  std::vector<std::string> faults;
  RECT client{};
  ::GetClientRect(window, &client);
  std::vector<Control> children;
  for (Control& control : VisibleChildren(window)) {
    RECT shown{};
    if (std::find(cutOff.begin(), cutOff.end(), ::GetDlgCtrlID(control.window)) == cutOff.end()) {
      children.push_back(std::move(control));
    } else if (::IntersectRect(&shown, &client, &control.rect)) {
      faults.push_back("partly cut off: " + Describe(control));
    }
  }
  for (std::size_t i = 0; i < children.size(); ++i) {
    const Control& control = children[i];
    if (!Contains(client, control.rect)) faults.push_back("outside its window: " + Describe(control));
    CheckText(control, faults);
    for (std::size_t j = i + 1; j < children.size(); ++j) {
      const Control& other = children[j];
      RECT common{};
      if (!::IntersectRect(&common, &control.rect, &other.rect)) continue;
      const bool held = (IsContainer(control) && Contains(control.rect, other.rect)) ||
                        (IsContainer(other) && Contains(other.rect, control.rect));
      if (!held) faults.push_back("overlap: " + Describe(control) + " and " + Describe(other));
    }
  }
  return faults;
}

std::string FaultLines(const std::vector<std::string>& faults) {
  std::string text;
  for (const std::string& fault : faults) text += fault + "\n";
  return text;
}

std::optional<UINT> StartedScale() {
  const char* scale = std::getenv("VORLIX_LAYOUT_DPI");
  if (!scale) return std::nullopt;
  return static_cast<UINT>(std::strtoul(scale, nullptr, 10));
}

UINT ScreenDpi() {
  WindowDC screen(nullptr);
  return static_cast<UINT>(::GetDeviceCaps(screen.get(), LOGPIXELSY));
}

}  // namespace vorlix::test
