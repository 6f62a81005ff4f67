// The program's resources as the code finds them: string texts, templates with their controls,
// images with their sizes and hot spot, and the version block.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <cwctype>
#include <map>
#include <string>
#include <vector>

#include "module_file_name.h"
#include "resource.h"
#include "string_resource.h"
#include "ui_test_support.h"

namespace {

struct StringCase {
  UINT id;
  const wchar_t* text;
};

std::ostream& operator<<(std::ostream& out, const StringCase& c) { return out << "string " << c.id; }

class StringTableTest : public ::testing::TestWithParam<StringCase> {};

TEST_P(StringTableTest, HoldsTheExactText) { EXPECT_EQ(LoadResourceString(GetParam().id), GetParam().text); }

INSTANTIATE_TEST_SUITE_P(
    Texts, StringTableTest,
    ::testing::Values(StringCase{102, L"Discard your changes and exit Vorlix Configuration?"},
                      StringCase{120, L"Programs (*.exe)|*.exe|All Files (*.*)|*.*||"},
                      StringCase{124, L"vorlix_run.exe"}, StringCase{125, L"Could not run vorlix_run.exe"},
                      StringCase{133, L"Vorlix does not run on this version of Windows. Vorlix requires Windows 2000 "
                                      L"or later."},
                      StringCase{134, L"Restoring Vorlix defaults will destroy all your custom settings. Are you sure "
                                      L"you want to restore Vorlix defaults?"},
                      StringCase{135, L"vorlix_run.exe /restore"}, StringCase{138, L"Single instance error: "},
                      StringCase{140, L"{2df49270-e61a-11d3-b29c-00e0291d2688}"},
                      StringCase{148, L"another program has held the lock of Vorlix Configuration for %1 seconds. "
                                      L"Close any other Vorlix Configuration window (or end vorlix_cfg.exe in Task "
                                      L"Manager), then start Vorlix Configuration again."},
                      StringCase{57344, L"Vorlix Configuration"}, StringCase{61704, L"Internal application error."},
                      StringCase{61716, L"Please enter no more than %1 characters."}),
    [](const ::testing::TestParamInfo<StringCase>& info) { return "string_" + std::to_string(info.param.id); });

struct TemplateCase {
  const char* name;
  UINT id;
  const wchar_t* caption;
  std::vector<std::pair<int, const wchar_t*>> controls;  // id and text
};

std::ostream& operator<<(std::ostream& out, const TemplateCase& c) { return out << c.name; }

class TemplateTest : public ::testing::TestWithParam<TemplateCase> {};

INT_PTR CALLBACK QuietDialogProc(HWND, UINT message, WPARAM, LPARAM) noexcept { return message == WM_INITDIALOG; }

// Page templates are child windows: they need a parent to be created.
class HiddenParent {
 public:
  HiddenParent()
      : m_hWnd(::CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr)) {}
  HiddenParent(const HiddenParent&) = delete;
  HiddenParent& operator=(const HiddenParent&) = delete;
  ~HiddenParent() { ::DestroyWindow(m_hWnd); }
  HWND m_hWnd;
};

HWND CreateTemplate(UINT id, const HiddenParent& parent) {
  return ::CreateDialogParamW(AfxGetResourceHandle(), MAKEINTRESOURCEW(id), parent.m_hWnd, &QuietDialogProc, 0);
}

TEST_P(TemplateTest, CreatesWithItsCaptionAndControls) {
  const TemplateCase& c = GetParam();
  HiddenParent parent;
  const HWND dialog = CreateTemplate(c.id, parent);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(WindowText(dialog), c.caption);
  for (const auto& [id, text] : c.controls) {
    const HWND control = ::GetDlgItem(dialog, id);
    ASSERT_NE(control, nullptr) << "control " << id;
    if (text != nullptr) {
      EXPECT_EQ(WindowText(control), text) << "control " << id;
    }
  }
  ::DestroyWindow(dialog);
}

INSTANTIATE_TEST_SUITE_P(
    Templates, TemplateTest,
    ::testing::Values(
        TemplateCase{"options", IDD_OPTIONS, L"Options",
                     {{1017, L"Transfer &focus to the window under the cursor when the wheel is rolled"},
                      {1020, L"Cancel roll if cursor is not over the foregroun&d window"},
                      {1019, L"Cancel roll if cursor is not over a &wheelable window"},
                      {1018, L"Also redirect the &horizontal wheel"},
                      {1013, L"Static"}, {1014, L"&Start"}, {1015, L"Sto&p"},
                      {1026, L"&Restore defaults..."}, {1025, L"&About..."},
                      {1030, L"Show Vorlix in the &notification area"}, {1031, L"Start Vorlix when I si&gn in"},
                      {1032, L"Pause hot&key:"}, {1033, nullptr},
                      {1034, L"Pause while a f&ull-screen program is in front"}}},
        TemplateCase{"window_classes", IDD_WNDCLASSES, L"Window Class Rules",
                     {{1004, nullptr}, {1001, L"&Add..."}, {1003, L"&Edit..."}, {1002, L"&Delete"}}},
        TemplateCase{"programs", IDD_PROGRAMS, L"Exclude Programs",
                     {{1010, nullptr}, {1021, L"&Add..."}, {1023, L"&Edit..."}, {1022, L"&Delete"}}},
        TemplateCase{"about", IDD_ABOUTBOX, L"About Vorlix Configuration", {{IDOK, L"OK"}, {1024, nullptr}}},
        TemplateCase{"add_program", IDD_ADDPROGRAM, L"",
                     {{1011, L""}, {1012, L"&Browse..."}, {IDOK, L"OK"}, {IDCANCEL, L"Cancel"}}},
        TemplateCase{"add_window_class", IDD_ADDWNDCLASS, L"",
                     {{1005, L""}, {1026, nullptr}, {1006, L"&Always"}, {1007, L"When &scrollbar is present"},
                      {1008, L"&Never"}, {1009, L"&Translate wheel to scrollbar messages"},
                      {1027, L"V&orlix default (see Options page)"}, {1028, L"&Receives the focus"},
                      {1029, L"&Does not receive the focus"}, {IDOK, L"OK"}, {IDCANCEL, L"Cancel"}}}),
    [](const ::testing::TestParamInfo<TemplateCase>& info) { return std::string(info.param.name); });

// Every control of the Options page lies inside the page, none covers another, and the four
// switches stand one under the other in the order the hook library reads them.
TEST(TemplateTest, OptionsControlsFitThePageWithoutOverlapping) {
  HiddenParent parent;
  const HWND page = CreateTemplate(IDD_OPTIONS, parent);
  ASSERT_NE(page, nullptr);
  RECT client{};
  ::GetClientRect(page, &client);
  std::vector<RECT> rects;
  for (HWND child = ::GetWindow(page, GW_CHILD); child != nullptr; child = ::GetWindow(child, GW_HWNDNEXT)) {
    RECT r{};
    ::GetWindowRect(child, &r);
    ::MapWindowPoints(HWND_DESKTOP, page, reinterpret_cast<POINT*>(&r), 2);
    EXPECT_TRUE(r.left >= client.left && r.top >= client.top && r.right <= client.right && r.bottom <= client.bottom)
        << "control " << ::GetDlgCtrlID(child) << " leaves the page";
    rects.push_back(r);
  }
  EXPECT_EQ(rects.size(), 26u);
  for (std::size_t i = 0; i < rects.size(); ++i) {
    for (std::size_t j = i + 1; j < rects.size(); ++j) {
      RECT overlap{};
      EXPECT_FALSE(::IntersectRect(&overlap, &rects[i], &rects[j])) << "controls " << i << " and " << j << " overlap";
    }
  }
  int lastTop = -1;
  for (int id : {IDC_TRANSFER_FOCUS, IDC_REQUIRE_FOREGROUND, IDC_REQUIRE_WHEELABLE, IDC_HORIZONTAL_WHEEL, IDC_STATUS}) {
    RECT r{};
    ::GetWindowRect(::GetDlgItem(page, id), &r);
    EXPECT_GT(r.top, lastTop) << "control " << id;
    lastTop = r.top;
  }
  ::DestroyWindow(page);
}

// The Options page's access keys, its new controls' among them, are each used once, and none is
// the sheet's Apply key (y).
TEST(TemplateTest, OptionsAccessKeysAreDistinct) {
  HiddenParent parent;
  const HWND page = CreateTemplate(IDD_OPTIONS, parent);
  ASSERT_NE(page, nullptr);
  std::map<wchar_t, int> owners{{L'y', ID_APPLY_NOW}};
  for (HWND child = ::GetWindow(page, GW_CHILD); child != nullptr; child = ::GetWindow(child, GW_HWNDNEXT)) {
    const std::wstring text = WindowText(child);
    for (std::size_t at = text.find(L'&'); at != std::wstring::npos && at + 1 < text.size();
         at = text.find(L'&', at + 2)) {
      if (text[at + 1] == L'&') continue;
      const auto key = static_cast<wchar_t>(std::towlower(text[at + 1]));
      const auto [owner, added] = owners.emplace(key, ::GetDlgCtrlID(child));
      EXPECT_TRUE(added) << "Alt+" << static_cast<char>(key) << " of control " << ::GetDlgCtrlID(child)
                         << " is taken by " << owner->second;
    }
  }
  for (const auto& [key, id] : {std::pair{L'n', IDC_SHOW_NOTIFICATION_ICON}, std::pair{L'g', IDC_START_AT_SIGN_IN},
                                std::pair{L'k', IDC_PAUSE_HOTKEY_LABEL}, std::pair{L'u', IDC_PAUSE_IN_FULL_SCREEN}}) {
    EXPECT_EQ(owners[key], id) << "Alt+" << static_cast<char>(key);
  }
  ::DestroyWindow(page);
}

TEST(TemplateTest, ListsAreVirtualReportViewsAndTheFinderShowsItsIcon) {
  for (const auto& [dialogId, listId] : {std::pair{IDD_WNDCLASSES, 1004}, std::pair{IDD_PROGRAMS, 1010}}) {
    HiddenParent parent;
    const HWND page = CreateTemplate(dialogId, parent);
    ASSERT_NE(page, nullptr);
    const LONG_PTR style = ::GetWindowLongPtrW(::GetDlgItem(page, listId), GWL_STYLE);
    EXPECT_EQ(style & LVS_TYPEMASK, LVS_REPORT);
    EXPECT_NE(style & LVS_OWNERDATA, 0);
    EXPECT_NE(style & LVS_SINGLESEL, 0);
    ::DestroyWindow(page);
  }
  HiddenParent parent;
  const HWND rule = CreateTemplate(IDD_ADDWNDCLASS, parent);
  ASSERT_NE(rule, nullptr);
  EXPECT_NE(::SendDlgItemMessageW(rule, IDC_FINDER, STM_GETICON, 0, 0), 0);
  EXPECT_NE(::GetWindowLongPtrW(rule, GWL_EXSTYLE) & WS_EX_CONTEXTHELP, 0);
  ::DestroyWindow(rule);
}

TEST(ImageTest, IconsInBothSizesAndTheHandCursorPointsWithItsFingerTip) {
  for (UINT icon : {IDR_MAINFRAME, IDI_FINDER}) {
    for (int size : {16, 32}) {
      const auto handle = static_cast<HICON>(
          ::LoadImageW(AfxGetResourceHandle(), MAKEINTRESOURCEW(icon), IMAGE_ICON, size, size, 0));
      ASSERT_NE(handle, nullptr) << icon << " at " << size;
      ::DestroyIcon(handle);
    }
  }
  const HCURSOR hand = ::LoadCursorW(AfxGetResourceHandle(), MAKEINTRESOURCEW(IDC_CURSOR_HAND));
  ASSERT_NE(hand, nullptr);
  ICONINFO info{};
  ASSERT_TRUE(::GetIconInfo(hand, &info));
  EXPECT_EQ(info.xHotspot, 6u);
  EXPECT_EQ(info.yHotspot, 1u);
  if (info.hbmMask) ::DeleteObject(info.hbmMask);
  if (info.hbmColor) ::DeleteObject(info.hbmColor);
  EXPECT_NE(::LoadCursorW(AfxGetResourceHandle(), MAKEINTRESOURCEW(IDC_CURSOR_PICK)), nullptr);
}

TEST(ManifestTest, TheProgramGetsVersion6OfTheCommonControls) {
  // Wine's version 6 reports 5.81 from DllGetVersion; the side-by-side assembly it was loaded
  // from tells the versions apart.
  const HMODULE controls = ::GetModuleHandleW(L"comctl32.dll");
  ASSERT_NE(controls, nullptr);
  std::wstring lower = vorlix::win::ModuleFileName(controls);
  ASSERT_FALSE(lower.empty());
  for (wchar_t& c : lower) c = static_cast<wchar_t>(::towlower(c));
  EXPECT_NE(lower.find(L"microsoft.windows.common-controls_6595b64144ccf1df_6."), std::wstring::npos)
      << std::string(lower.begin(), lower.end());
}

std::wstring VersionValue(const std::vector<BYTE>& block, const wchar_t* name) {
  void* value = nullptr;
  UINT length = 0;
  const std::wstring query = std::wstring(L"\\StringFileInfo\\040904b0\\") + name;
  if (!::VerQueryValueW(block.data(), query.c_str(), &value, &length) || length == 0) return {};
  return static_cast<const wchar_t*>(value);
}

TEST(VersionTest, TheProgramCarriesItsVersionBlock) {
  std::wstring program = vorlix::win::ModuleFileName();
  program = program.substr(0, program.find_last_of(L'\\') + 1) + L"vorlix_cfg.exe";
  DWORD ignored = 0;
  const DWORD size = ::GetFileVersionInfoSizeW(program.c_str(), &ignored);
  ASSERT_NE(size, 0u);
  std::vector<BYTE> block(size);
  ASSERT_TRUE(::GetFileVersionInfoW(program.c_str(), 0, size, block.data()));
  EXPECT_EQ(VersionValue(block, L"FileVersion"), L"1.0.0.4");
  EXPECT_EQ(VersionValue(block, L"ProductVersion"), L"1.0.0.1");
  EXPECT_EQ(VersionValue(block, L"FileDescription"), L"Vorlix Configuration");
  EXPECT_EQ(VersionValue(block, L"ProductName"), L"Vorlix");
  EXPECT_EQ(VersionValue(block, L"InternalName"), L"vorlix_cfg.exe");
  EXPECT_EQ(VersionValue(block, L"OriginalFilename"), L"vorlix_cfg.exe");
  EXPECT_FALSE(VersionValue(block, L"CompanyName").empty());
  EXPECT_FALSE(VersionValue(block, L"LegalCopyright").empty());
}

}  // namespace
