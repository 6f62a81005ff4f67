// Moved to a monitor of another scale (WM_DPICHANGED), the program makes anew at that scale what it
// created itself and the system does not scale: the link's underlined font, the finder icon and
// the sheet's caption icons. The old objects are deleted once replaced.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include "about_dlg.h"
#include "add_wnd_class.h"
#include "cfg_property_sheet.h"
#include "dpi_scale.h"
#include "resource.h"
#include "ui_test_support.h"

namespace {

LOGFONTW FontDescription(HFONT font) {
  LOGFONTW description{};
  ::GetObjectW(font, sizeof(description), &description);
  return description;
}

HFONT FontOf(HWND window) { return reinterpret_cast<HFONT>(::SendMessageW(window, WM_GETFONT, 0, 0)); }

// The width in pixels of an icon's image.
int IconWidth(HICON icon) {
  ICONINFO info{};
  if (!::GetIconInfo(icon, &info)) return 0;
  BITMAP bitmap{};
  ::GetObjectW(info.hbmColor != nullptr ? info.hbmColor : info.hbmMask, sizeof(bitmap), &bitmap);
  if (info.hbmColor != nullptr) ::DeleteObject(info.hbmColor);
  if (info.hbmMask != nullptr) ::DeleteObject(info.hbmMask);
  return bitmap.bmWidth;
}

bool IsIcon(HICON icon) {
  ICONINFO info{};
  if (!::GetIconInfo(icon, &info)) return false;
  if (info.hbmColor != nullptr) ::DeleteObject(info.hbmColor);
  if (info.hbmMask != nullptr) ::DeleteObject(info.hbmMask);
  return true;
}

// The system's message, with the window's own rectangle as the suggested one.
void SendDpiChanged(HWND window, UINT dpi) {
  RECT suggested{};
  ::GetWindowRect(window, &suggested);
  ::SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
}

// Twice the scale the test runs at, whatever that is.
UINT DoubledDpi(HWND window) { return vorlix::win::WindowDpi(window) * 2; }

TEST(DpiChangeTest, TheAboutLinkGetsAnUnderlinedFontAtTheNewScale) {
  CAboutDlg about;
  HFONT before = nullptr, after = nullptr;
  LOGFONTW descriptionBefore{}, descriptionAfter{};
  bool oldFontDeleted = false;
  int widthBefore = 0, widthAfter = 0;
  RunModalWithSteps([&] { return about.DoModal(); },
                    {[&](HWND window) {
                      const HWND link = ::GetDlgItem(window, IDC_LINK);
                      before = FontOf(link);
                      descriptionBefore = FontDescription(before);
                      RECT bounds{};
                      ::GetWindowRect(link, &bounds);
                      widthBefore = bounds.right - bounds.left;
                      SendDpiChanged(window, DoubledDpi(window));
                      after = FontOf(link);
                      descriptionAfter = FontDescription(after);
                      oldFontDeleted = ::GetObjectType(before) == 0;
                      ::GetWindowRect(link, &bounds);
                      widthAfter = bounds.right - bounds.left;
                    }});
  ASSERT_NE(before, nullptr);
  EXPECT_NE(after, before);
  EXPECT_TRUE(descriptionAfter.lfUnderline);
  EXPECT_EQ(descriptionAfter.lfHeight, descriptionBefore.lfHeight * 2);
  EXPECT_TRUE(oldFontDeleted) << "the font made for the old scale leaks";
  EXPECT_GT(widthAfter, widthBefore) << "the link is fitted to its larger text";
}

TEST(DpiChangeTest, TheLinkKeepsItsUnderlineWhenTheSystemHandsItTheDialogsNewFont) {
  CAboutDlg about;
  LOGFONTW shown{};
  RunModalWithSteps([&] { return about.DoModal(); },
                    {[&](HWND window) {
                      const HWND link = ::GetDlgItem(window, IDC_LINK);
                      ::SendMessageW(link, WM_SETFONT, reinterpret_cast<WPARAM>(FontOf(window)), TRUE);
                      shown = FontDescription(FontOf(link));
                    }});
  EXPECT_TRUE(shown.lfUnderline);
}

TEST(DpiChangeTest, TheFinderIconIsLoadedAtTheNewScale) {
  CAddWndClass dialog(IDS_TITLE_ADD, L"", 0x10000);
  HICON before = nullptr, after = nullptr;
  int widthAfter = 0;
  UINT dpi = 0;
  RunModalWithSteps([&] { return dialog.DoModal(); },
                    {[&](HWND window) {
                       const HWND finder = ::GetDlgItem(window, IDC_FINDER);
                       before = reinterpret_cast<HICON>(::SendMessageW(finder, STM_GETICON, 0, 0));
                       dpi = DoubledDpi(window);
                       SendDpiChanged(window, dpi);
                       after = reinterpret_cast<HICON>(::SendMessageW(finder, STM_GETICON, 0, 0));
                       widthAfter = IconWidth(after);
                     },
                     [&](HWND window) { SendDpiChanged(window, dpi / 2); }});
  ASSERT_NE(before, nullptr);
  EXPECT_NE(after, before);
  EXPECT_EQ(widthAfter, ScaleToDpi(32, dpi));
  EXPECT_FALSE(IsIcon(after)) << "the icon made for the doubled scale outlives its replacement";
}

TEST(DpiChangeTest, TheSheetsCaptionIconsAreLoadedAtTheNewScale) {
  FakeService service;
  service.Install();
  CCfgPropertySheet sheet(AFX_IDS_APP_TITLE);
  HICON bigBefore = nullptr;
  int bigWidth = 0, smallWidth = 0;
  UINT dpi = 0;
  RunModalWithSteps([&] { return sheet.DoModal(); }, {[&](HWND window) {
                      bigBefore = reinterpret_cast<HICON>(::SendMessageW(window, WM_GETICON, ICON_BIG, 0));
                      dpi = DoubledDpi(window);
                      SendDpiChanged(window, dpi);
                      bigWidth = IconWidth(reinterpret_cast<HICON>(::SendMessageW(window, WM_GETICON, ICON_BIG, 0)));
                      smallWidth =
                          IconWidth(reinterpret_cast<HICON>(::SendMessageW(window, WM_GETICON, ICON_SMALL, 0)));
                    }});
  EXPECT_EQ(bigWidth, ScaleToDpi(32, dpi));
  EXPECT_EQ(smallWidth, ScaleToDpi(16, dpi));
  EXPECT_FALSE(IsIcon(bigBefore)) << "the icon made for the old scale leaks";
}

}  // namespace
