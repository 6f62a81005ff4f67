// The dialog templates as stored in the program: each dialog's style and size, and every control
// in template order with its id, position, size and the style bits that it must carry. Read from
// the resource itself, since a created control may resize itself (an icon does) and hide a wrong
// template.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <cstring>
#include <string>
#include <vector>

#include "resource.h"
#include "string_resource.h"

namespace {

struct ControlLayout {
  int id;
  short x, y, cx, cy;
  DWORD style;
  std::wstring text;  // an ordinal (an icon's resource id) reads as "#<number>"
};

struct DialogLayout {
  DWORD style = 0;
  DWORD exStyle = 0;
  short cx = 0, cy = 0;
  std::vector<ControlLayout> controls;
};

// Walks a DIALOGEX template: its header, then the items, each aligned to 4 bytes.
class TemplateReader {
 public:
  explicit TemplateReader(const BYTE* data) : m_data(data) {}

  template <typename T>
  T Read() {
    T value;
    std::memcpy(&value, m_data + m_offset, sizeof(T));
    m_offset += sizeof(T);
    return value;
  }
  std::wstring ReadNameOrOrdinal() {
    const WORD first = Read<WORD>();
    if (first == 0xFFFF) return L"#" + std::to_wstring(Read<WORD>());
    std::wstring text;
    for (WORD c = first; c != 0; c = Read<WORD>()) text += static_cast<wchar_t>(c);
    return text;
  }
  void AlignTo4() { m_offset = (m_offset + 3) & ~static_cast<std::size_t>(3); }
  void Skip(std::size_t bytes) { m_offset += bytes; }

 private:
  const BYTE* m_data;
  std::size_t m_offset = 0;
};

DialogLayout ReadDialogLayout(UINT id) {
  const HMODULE module = AfxGetResourceHandle();
  const HRSRC found = ::FindResourceW(module, MAKEINTRESOURCEW(id), reinterpret_cast<LPCWSTR>(RT_DIALOG));
  if (found == nullptr) return {};
  TemplateReader reader(static_cast<const BYTE*>(::LockResource(::LoadResource(module, found))));
  DialogLayout layout;
  const WORD version = reader.Read<WORD>();
  const WORD signature = reader.Read<WORD>();
  if (version != 1 || signature != 0xFFFF) return {};
  reader.Read<DWORD>();  // help id
  layout.exStyle = reader.Read<DWORD>();
  layout.style = reader.Read<DWORD>();
  const WORD count = reader.Read<WORD>();
  reader.Read<short>();
  reader.Read<short>();
  layout.cx = reader.Read<short>();
  layout.cy = reader.Read<short>();
  reader.ReadNameOrOrdinal();  // menu
  reader.ReadNameOrOrdinal();  // class
  reader.ReadNameOrOrdinal();  // caption
  if ((layout.style & DS_SETFONT) != 0) {
    reader.Read<WORD>();  // point size
    reader.Read<WORD>();  // weight
    reader.Read<BYTE>();  // italic
    reader.Read<BYTE>();  // character set
    reader.ReadNameOrOrdinal();
  }
  for (WORD i = 0; i < count; ++i) {
    reader.AlignTo4();
    ControlLayout control{};
    reader.Read<DWORD>();  // help id
    reader.Read<DWORD>();  // extended style
    control.style = reader.Read<DWORD>();
    control.x = reader.Read<short>();
    control.y = reader.Read<short>();
    control.cx = reader.Read<short>();
    control.cy = reader.Read<short>();
    control.id = static_cast<int>(reader.Read<DWORD>());
    reader.ReadNameOrOrdinal();  // class
    control.text = reader.ReadNameOrOrdinal();
    reader.Skip(reader.Read<WORD>());
    layout.controls.push_back(std::move(control));
  }
  return layout;
}

struct ExpectedControl {
  int id;
  short x, y, cx, cy;
  DWORD required;      // style bits that must be set
  DWORD forbidden;     // style bits that must be clear
  const wchar_t* text; // nullptr: not checked here (texts are checked where the windows are made)
};

struct LayoutCase {
  const char* name;
  UINT id;
  DWORD style;
  DWORD exStyle;
  short cx, cy;
  std::vector<ExpectedControl> controls;
};

std::ostream& operator<<(std::ostream& out, const LayoutCase& c) { return out << c.name; }

constexpr DWORD kPageStyle = WS_CHILD | WS_DISABLED | WS_CAPTION | DS_SETFONT | DS_FIXEDSYS;
constexpr DWORD kModalStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_FIXEDSYS;
constexpr DWORD kLabel = SS_LEFT | WS_GROUP;
constexpr DWORD kPush = BS_PUSHBUTTON | WS_TABSTOP;
constexpr DWORD kList = LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_SORTASCENDING | LVS_ALIGNLEFT |
                        LVS_OWNERDATA | LVS_NOSORTHEADER | WS_BORDER | WS_TABSTOP;
constexpr DWORD kRadio = BS_AUTORADIOBUTTON;

class TemplateLayoutTest : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(TemplateLayoutTest, HoldsEveryControlAtItsPlaceWithItsStyle) {
  const LayoutCase& c = GetParam();
  const DialogLayout layout = ReadDialogLayout(c.id);
  EXPECT_EQ(layout.style & c.style, c.style);
  EXPECT_EQ(layout.exStyle, c.exStyle);
  EXPECT_EQ(layout.cx, c.cx);
  EXPECT_EQ(layout.cy, c.cy);
  ASSERT_EQ(layout.controls.size(), c.controls.size());
  for (std::size_t i = 0; i < c.controls.size(); ++i) {
    const ControlLayout& actual = layout.controls[i];
    const ExpectedControl& expected = c.controls[i];
    SCOPED_TRACE(testing::Message() << "control #" << i << " (id " << expected.id << ")");
    EXPECT_EQ(static_cast<short>(actual.id), expected.id);
    EXPECT_EQ(actual.x, expected.x);
    EXPECT_EQ(actual.y, expected.y);
    EXPECT_EQ(actual.cx, expected.cx);
    EXPECT_EQ(actual.cy, expected.cy);
    EXPECT_EQ(actual.style & expected.required, expected.required) << std::hex << actual.style;
    EXPECT_EQ(actual.style & expected.forbidden, 0u) << std::hex << actual.style;
    if (expected.text != nullptr) {
      EXPECT_EQ(actual.text, expected.text);
    }
  }
}

std::vector<ExpectedControl> ListPage(short labelWidth, int list, int add, int edit, int remove) {
  return {{-1, 7, 7, labelWidth, 8, kLabel, 0, nullptr},
          {list, 7, 18, 236, 178, kList, 0, nullptr},
          {add, 7, 201, 50, 14, kPush, 0, L"&Add..."},
          {edit, 61, 201, 50, 14, kPush, 0, L"&Edit..."},
          {remove, 193, 201, 50, 14, kPush, 0, L"&Delete"}};
}

INSTANTIATE_TEST_SUITE_P(
    Templates, TemplateLayoutTest,
    ::testing::Values(
        LayoutCase{"window_classes", IDD_WNDCLASSES, kPageStyle, 0, 250, 222, ListPage(98, 1004, 1001, 1003, 1002)},
        LayoutCase{"programs", IDD_PROGRAMS, kPageStyle, 0, 250, 222, ListPage(236, 1010, 1021, 1023, 1022)},
        LayoutCase{"about",
                   IDD_ABOUTBOX,
                   kModalStyle,
                   0,
                   265,
                   70,
                   {{-1, 11, 13, 20, 20, SS_ICON, 0, L"#128"},
                    {-1, 40, 10, 119, 8, SS_NOPREFIX, 0, L"Vorlix Configuration 1.04"},
                    {-1, 40, 19, 164, 8, 0, 0, nullptr},
                    {IDOK, 208, 7, 50, 14, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 0, L"OK"},
                    {-1, 40, 29, 143, 8, 0, 0, nullptr},
                    {1024, 40, 54, 126, 8, SS_NOTIFY, 0, nullptr}}},
        LayoutCase{"options",
                   IDD_OPTIONS,
                   kPageStyle,
                   0,
                   250,
                   270,
                   {{-1, 7, 7, 29, 8, kLabel, 0, L"Behavior"},
                    {-1, 40, 11, 203, 1, SS_SUNKEN, 0, nullptr},
                    {1017, 43, 18, 172, 20, BS_AUTOCHECKBOX | BS_MULTILINE | BS_TOP | WS_TABSTOP | WS_GROUP, 0, nullptr},
                    {1020, 43, 41, 195, 10, BS_AUTOCHECKBOX | BS_TOP | WS_TABSTOP, WS_GROUP, nullptr},
                    {1019, 43, 54, 195, 10, BS_AUTOCHECKBOX | BS_TOP | WS_TABSTOP, WS_GROUP, nullptr},
                    {1018, 43, 67, 195, 10, BS_AUTOCHECKBOX | BS_TOP | WS_TABSTOP, WS_GROUP, nullptr},
                    {-1, 7, 84, 26, 8, kLabel, 0, L"Status"},
                    {-1, 37, 88, 206, 1, SS_SUNKEN, 0, nullptr},
                    {1013, 43, 95, 183, 8, kLabel, 0, L"Static"},
                    {1014, 43, 108, 50, 14, kPush | WS_GROUP, 0, L"&Start"},
                    {1015, 97, 108, 50, 14, kPush, WS_GROUP, L"Sto&p"},
                    {-1, 7, 125, 46, 8, kLabel, 0, L"Maintenance"},
                    {-1, 57, 129, 186, 1, SS_SUNKEN, 0, nullptr},
                    {1026, 43, 137, 104, 14, kPush | WS_GROUP, 0, L"&Restore defaults..."},
                    {-1, 7, 154, 17, 8, kLabel, 0, L"Info"},
                    {-1, 28, 158, 215, 1, SS_SUNKEN, 0, nullptr},
                    {1025, 43, 166, 50, 14, kPush | WS_GROUP, 0, L"&About..."},
                    // Below the page's first four sections, which keep their places.
                    {-1, 7, 183, 104, 8, kLabel, 0, L"Notification area and sign-in"},
                    {-1, 115, 187, 128, 1, SS_SUNKEN, 0, nullptr},
                    {1030, 43, 194, 195, 10, BS_AUTOCHECKBOX | BS_TOP | WS_TABSTOP | WS_GROUP, 0, nullptr},
                    {1031, 43, 207, 195, 10, BS_AUTOCHECKBOX | BS_TOP | WS_TABSTOP, WS_GROUP, nullptr},
                    {-1, 7, 224, 22, 8, kLabel, 0, L"Pause"},
                    {-1, 33, 228, 210, 1, SS_SUNKEN, 0, nullptr},
                    {1032, 43, 237, 56, 8, kLabel, 0, L"Pause hot&key:"},
                    {1033, 103, 235, 110, 14, WS_BORDER | WS_TABSTOP, 0, nullptr},
                    {1034, 43, 253, 195, 10, BS_AUTOCHECKBOX | BS_TOP | WS_TABSTOP | WS_GROUP, 0, nullptr}}},
        LayoutCase{"add_window_class",
                   IDD_ADDWNDCLASS,
                   kModalStyle,
                   WS_EX_CONTEXTHELP,
                   182,
                   186,
                   {{-1, 7, 7, 143, 8, WS_GROUP, 0, L"&Window class name:"},
                    {1005, 7, 18, 143, 14, WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 0, nullptr},
                    // Scaled to the control: a larger icon at a higher DPI would reach into the group box.
                    {1026, 154, 14, 20, 20, SS_ICON | SS_NOTIFY | SS_REALSIZECONTROL, 0, L"#138"},
                    {-1, 7, 35, 168, 54, BS_GROUPBOX, 0, L"Wheelable"},
                    {1006, 14, 48, 39, 10, kRadio | WS_GROUP, WS_TABSTOP, nullptr},
                    {1007, 14, 61, 97, 10, kRadio, WS_TABSTOP | WS_GROUP, nullptr},
                    {1008, 14, 74, 35, 10, kRadio, WS_TABSTOP | WS_GROUP, nullptr},
                    {1009, 14, 93, 161, 10, BS_AUTOCHECKBOX | WS_GROUP | WS_TABSTOP, 0, nullptr},
                    {-1, 7, 106, 168, 53, BS_GROUPBOX, 0, L"Focus"},
                    {1027, 14, 118, 131, 10, kRadio | WS_GROUP, WS_TABSTOP, nullptr},
                    {1028, 14, 131, 77, 10, kRadio, WS_TABSTOP | WS_GROUP, nullptr},
                    {1029, 14, 144, 102, 10, kRadio, WS_TABSTOP | WS_GROUP, nullptr},
                    {IDOK, 71, 165, 50, 14, BS_DEFPUSHBUTTON | WS_GROUP | WS_TABSTOP, 0, L"OK"},
                    {IDCANCEL, 125, 165, 50, 14, WS_TABSTOP, 0, L"Cancel"}}},
        LayoutCase{"add_program",
                   IDD_ADDPROGRAM,
                   kModalStyle,
                   WS_EX_CONTEXTHELP,
                   224,
                   57,
                   {{-1, 7, 7, 50, 8, 0, 0, L"&Program name:"},
                    {1011, 7, 18, 210, 14, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 0, nullptr},
                    {1012, 7, 36, 50, 14, WS_TABSTOP, 0, L"&Browse..."},
                    {IDOK, 113, 36, 50, 14, BS_DEFPUSHBUTTON | WS_TABSTOP, 0, L"OK"},
                    {IDCANCEL, 167, 36, 50, 14, WS_TABSTOP, 0, L"Cancel"}}}),
    [](const ::testing::TestParamInfo<LayoutCase>& info) { return std::string(info.param.name); });

}  // namespace
