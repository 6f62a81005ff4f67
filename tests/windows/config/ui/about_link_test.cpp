// The About box opened from the Options page, and its link: blue, underlined, as wide as its text,
// the hand over it, and a click hands the address to the shell, silently when that fails.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>
#include <shellapi.h>

#include <string>
#include <vector>

#include "cfg_app.h"
#include "cfg_property_sheet.h"
#include "link_static.h"
#include "resource.h"
#include "shell_open.h"
#include "string_resource.h"
#include "ui_test_support.h"
#include "window_dc.h"

namespace {

constexpr const wchar_t* kProductAddress = L"https://www.ostrel.example/vorlix/";

// Copies of the values in a SHELLEXECUTEINFOW, whose string pointers need not outlive the call.
// The two flags keep whether a pointer was given at all.
struct ShellRequest {
  DWORD cbSize;
  ULONG fMask;
  HWND window;
  std::wstring verb;
  std::wstring file;
  bool hasParameters;
  bool hasDirectory;
  int show;
};

class ShellRecorder {
 public:
  ShellRecorder() {
    // The callback captures this, so the recorder must stay at one address; that is why copying is
    // deleted.
    SetShellExecuteForTesting([this](const SHELLEXECUTEINFOW& r) {
      requests.push_back({r.cbSize, r.fMask, r.hwnd, r.lpVerb != nullptr ? r.lpVerb : L"",
                          r.lpFile != nullptr ? r.lpFile : L"", r.lpParameters != nullptr, r.lpDirectory != nullptr,
                          r.nShow});
      // The browser could not be started.
      return FALSE;
    });
  }
  ShellRecorder(const ShellRecorder&) = delete;
  ShellRecorder& operator=(const ShellRecorder&) = delete;
  // Takes the callback out before the object it points to is gone.
  ~ShellRecorder() { SetShellExecuteForTesting(nullptr); }
  std::vector<ShellRequest> requests;
};

int TextWidth(HWND control, const std::wstring& text) {
  const vorlix::win::WindowDC dc(control);
  // A fresh DC holds the system font, so the control's own font is selected before measuring.
  // Declared after dc, the selection is undone before the DC is released.
  const vorlix::win::SelectedObject font(dc.get(), reinterpret_cast<HFONT>(::SendMessageW(control, WM_GETFONT, 0, 0)));
  SIZE extent{};
  ::GetTextExtentPoint32W(dc.get(), text.c_str(), static_cast<int>(text.size()), &extent);
  return extent.cx;
}

int WindowWidth(HWND window) {
  RECT bounds{};
  ::GetWindowRect(window, &bounds);
  return bounds.right - bounds.left;
}

// The description stays all zero when the control has no font, since GetObjectW then fills in
// nothing.
LOGFONTW FontDescriptionOf(HWND control) {
  LOGFONTW description{};
  ::GetObjectW(reinterpret_cast<HFONT>(::SendMessageW(control, WM_GETFONT, 0, 0)), sizeof(description), &description);
  return description;
}

// The steps run while the sheet's modal loop is going and just collect values; the expectations
// follow after DoModal has returned. A failed ASSERT inside a step would leave that step alone and
// not the test.
TEST(AboutBoxTest, OptionsPageOpensItAndItsLinkLooksActsAndOpensLikeALink) {
  FakeService service;
  service.Install();
  BoxRecorder boxes;
  ShellRecorder shell;
  HWND sheetWindow = nullptr;
  HWND aboutWindow = nullptr;
  HWND aboutOwner = nullptr;
  std::wstring linkText;
  int linkWidth = 0, textWidth = 0;
  BYTE underlined = 0;
  LRESULT cursorAnswer = FALSE;
  HCURSOR cursorOverLink = nullptr;
  LRESULT brush = 0;
  COLORREF textColor = 0;
  int backgroundMode = 0;
  bool aboutClosed = false;

  CCfgPropertySheet sheet(AFX_IDS_APP_TITLE);
  MainWindowDuring mainWindow(sheet);
  RunModalWithSteps(
      [&] { return sheet.DoModal(); },
      {[&](HWND window) {
         sheetWindow = window;
         const HWND page = sheet.GetPage(0)->m_hWnd;
         // Posted: the About box runs its modal loop from the sheet's, not inside this step.
         ::PostMessageW(page, WM_COMMAND, MAKEWPARAM(IDC_ABOUT, BN_CLICKED),
                        reinterpret_cast<LPARAM>(::GetDlgItem(page, IDC_ABOUT)));
       },
       [&](HWND) {
         aboutWindow = ::FindWindowW(nullptr, L"About Vorlix Configuration");
         // Leaves the later values at their defaults; the ASSERT_NE after the loop then reports
         // the missing box.
         if (aboutWindow == nullptr) return;
         aboutOwner = ::GetWindow(aboutWindow, GW_OWNER);
         const HWND link = ::GetDlgItem(aboutWindow, IDC_LINK);
         linkText = WindowText(link);
         linkWidth = WindowWidth(link);
         textWidth = TextWidth(link, linkText);
         underlined = FontDescriptionOf(link).lfUnderline;

         ::SetCursor(::LoadCursorW(nullptr, IDC_ARROW));
         // Sent directly, so the result does not depend on where the mouse is. The arrow set just
         // before makes sure a hand found afterwards comes from this message.
         cursorAnswer = ::SendMessageW(link, WM_SETCURSOR, reinterpret_cast<WPARAM>(link),
                                       MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
         cursorOverLink = ::GetCursor();

         const HDC dc = ::GetDC(link);
         // The static control's parent is asked for the colours, as in normal painting. Passing
         // our own DC lets the text colour and background mode set by the handler be read back
         // from it.
         brush = ::SendMessageW(aboutWindow, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                                reinterpret_cast<LPARAM>(link));
         textColor = ::GetTextColor(dc);
         backgroundMode = ::GetBkMode(dc);
         ::ReleaseDC(link, dc);

         ::SendMessageW(link, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
         ::SendMessageW(link, WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
         ::SendMessageW(aboutWindow, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                        reinterpret_cast<LPARAM>(::GetDlgItem(aboutWindow, IDOK)));
       },
       [&](HWND) { aboutClosed = !::IsWindow(aboutWindow); }});

  // Stops here when no box was found, as the values below were then never collected.
  ASSERT_NE(aboutWindow, nullptr) << "the About button opened no About box";
  EXPECT_EQ(aboutOwner, sheetWindow);
  EXPECT_TRUE(aboutClosed) << "OK did not close the About box";

  EXPECT_EQ(linkText, kProductAddress);
  EXPECT_EQ(linkWidth, textWidth);
  EXPECT_EQ(underlined, 1);
  EXPECT_EQ(cursorAnswer, TRUE);
  // Loading the same cursor resource again returns the same shared handle, so comparing handles is
  // enough.
  EXPECT_EQ(cursorOverLink, ::LoadCursorW(AfxGetResourceHandle(), MAKEINTRESOURCEW(IDC_CURSOR_HAND)));
  EXPECT_EQ(brush, reinterpret_cast<LRESULT>(::GetStockObject(NULL_BRUSH)));
  // A COLORREF is laid out as 0x00BBGGRR: here blue is 255 and green and red are 0.
  EXPECT_EQ(textColor, static_cast<COLORREF>(0x00FF0000));
  EXPECT_EQ(backgroundMode, TRANSPARENT);

  // Guards the access to requests[0] below.
  ASSERT_GE(shell.requests.size(), 1u) << "a click on the link asked the shell for nothing";
  const ShellRequest& request = shell.requests[0];
  EXPECT_EQ(request.cbSize, sizeof(SHELLEXECUTEINFOW));
  EXPECT_EQ(request.fMask, 0u);
  EXPECT_EQ(request.window, sheetWindow) << "the request's window is the link's top-level owner";
  EXPECT_EQ(request.verb, L"open");
  EXPECT_EQ(request.file, kProductAddress);
  EXPECT_FALSE(request.hasParameters);
  EXPECT_FALSE(request.hasDirectory);
  EXPECT_EQ(request.show, SW_SHOWNORMAL);
  EXPECT_TRUE(boxes.boxes.empty()) << "a link that could not be opened was reported";
}

// A window of our own whose text has no font: neither the control nor its top-level parent has one.
class FontlessLabel {
 public:
  FontlessLabel() {
    // Static controls start without a font and answer WM_GETFONT with 0 until WM_SETFONT is sent.
    m_parent = ::CreateWindowExW(0, L"Static", L"", WS_POPUP, 0, 0, 400, 100, nullptr, nullptr, nullptr, nullptr);
    // SS_NOTIFY lets the label take mouse input, which a plain static control passes through. The
    // width of 300 is the starting value the test later expects to have changed.
    m_label = ::CreateWindowExW(0, L"Static", kProductAddress, WS_CHILD | WS_VISIBLE | SS_NOTIFY, 10, 10, 300, 20,
                                m_parent, nullptr, nullptr, nullptr);
  }
  FontlessLabel(const FontlessLabel&) = delete;
  FontlessLabel& operator=(const FontlessLabel&) = delete;
  // Destroying the parent destroys the child label with it.
  ~FontlessLabel() { ::DestroyWindow(m_parent); }
  HWND label() const { return m_label; }
  HWND parent() const { return m_parent; }

 private:
  HWND m_parent;
  HWND m_label;
};

TEST(LinkStaticTest, WithoutAnyFontItTakesTheUnderlinedGuiFontAndFitsItsText) {
  FontlessLabel window;
  // Confirms the starting condition: with a font on either window, the fallback to the GUI font
  // would not be what is tested.
  ASSERT_EQ(::SendMessageW(window.label(), WM_GETFONT, 0, 0), 0);
  ASSERT_EQ(::SendMessageW(window.parent(), WM_GETFONT, 0, 0), 0);
  LOGFONTW gui{};
  ::GetObjectW(::GetStockObject(DEFAULT_GUI_FONT), sizeof(gui), &gui);

  LOGFONTW taken{};
  int width = 0, textWidth = 0;
  {
    // Font and widths are read while the link lives, because its font goes with it. The enclosing
    // block ends the link before the window is destroyed.
    CLinkStatic link;
    ASSERT_TRUE(link.SubclassWindow(window.label()));
    taken = FontDescriptionOf(window.label());
    width = WindowWidth(window.label());
    textWidth = TextWidth(window.label(), kProductAddress);
    // The link's font goes with the link; the label must not keep drawing with it.
    ::SendMessageW(window.label(), WM_SETFONT, 0, FALSE);
  }

  EXPECT_EQ(taken.lfUnderline, 1);
  // Height and face match DEFAULT_GUI_FONT, so the underline is the difference looked for.
  EXPECT_EQ(taken.lfHeight, gui.lfHeight);
  EXPECT_EQ(std::wstring(taken.lfFaceName), std::wstring(gui.lfFaceName));
  EXPECT_EQ(width, textWidth);
  // Rules out a label that merely kept its created width of 300.
  EXPECT_NE(width, 300);
}

}  // namespace
