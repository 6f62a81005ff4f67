// The Win32 binding against the real system (Wine in the test tier): what the hook logic relies on
// from the registry enumeration, the mouse hook record, and the dialog manager with the select-all
// mask.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "counted_value_name.h"
#include "focus_transfer.h"
#include "library_entry.h"
#include "platform.h"
#include "scratch_registry_key.h"
#include "settings_schema.h"
#include "unique_handle.h"

namespace vorlix::hook {

// The installer's id comes from the DLL's shared section; this program installs no hook.
std::uint32_t InstallerProcessId() { return 0; }
bool ServicePaused() { return false; }
// Nor does anyone change the settings' generation.
std::uint32_t SettingsGeneration() { return 0; }

namespace {

using platform::RegistryStatus;
using platform::Window;

// Holds the test's own values, apart from any real settings of the current user.
constexpr const wchar_t* kScratchKey = L"Software\\Ostrel\\VorlixHookBindingTest";

// The platform layer has its own window type; handles are converted so that both sides of a
// comparison have the same type.
Window Portable(HWND w) { return reinterpret_cast<Window>(w); }

// The framework builds a new fixture object for each test, so key_ is opened afresh each time.
class ScratchKey : public ::testing::Test {
 protected:
  void Set(const std::wstring& name, DWORD type, const std::vector<BYTE>& data) {
    ASSERT_EQ(ERROR_SUCCESS, key_.Set(name.c_str(), type, data));
  }

  vorlix::test::ScratchRegistryKey key_{kScratchKey};
};

// Two of the five values do not fit. A name of kRuleNameBufferChars characters leaves no room for
// its terminator, and eight bytes exceed the four-byte data buffer. The name one character shorter
// just fits, which pins the limit from both sides.
TEST_F(ScratchKey, EnumerationReportsOversizedNamesAndDataAsMoreDataAndGoesOn) {
  // Little-endian bytes of the DWORD 0x10000.
  const std::vector<BYTE> flags{0, 0, 1, 0};
  Set(L"First", REG_DWORD, flags);
  Set(std::wstring(schema::kRuleNameBufferChars, L'N'), REG_DWORD, flags);
  Set(L"EightBytes", REG_BINARY, {1, 2, 3, 4, 5, 6, 7, 8});
  Set(std::wstring(schema::kRuleNameBufferChars - 1, L'L'), REG_DWORD, flags);
  Set(L"Last", REG_DWORD, flags);

  const platform::RegistryKey key = platform::OpenCurrentUserKey(reinterpret_cast<const char16_t*>(kScratchKey));
  ASSERT_NE(nullptr, key);
  std::vector<std::u16string> names;
  int moreData = 0;
  RegistryStatus status = RegistryStatus::success;
  // Five values should end the loop at index 5. The bound of 20 keeps a faulty enumeration from
  // looping without end.
  for (std::uint32_t index = 0; index < 20; ++index) {
    char16_t name[schema::kRuleNameBufferChars];
    std::uint8_t data[4] = {};
    // Goes in as the capacity and comes back as the length, so it has to be set again for each
    // value, as does size.
    std::uint32_t nameChars = schema::kRuleNameBufferChars;
    std::uint32_t type = 0;
    std::uint32_t size = sizeof data;
    status = platform::EnumValue(key, index, name, nameChars, type, data, size);
    if (status == RegistryStatus::moreData) {
      ++moreData;
      // An oversized value is counted and passed over; ending here would hide the values behind
      // it.
      continue;
    }
    if (status != RegistryStatus::success) break;
    EXPECT_EQ(platform::kRegDword, type);
    EXPECT_EQ(4u, size);
    // Built from the reported length, not up to the first NUL.
    names.emplace_back(name, nameChars);
  }
  platform::CloseKey(key);
  // The last status shows that the loop stopped at the end of the values and not at its bound.
  EXPECT_EQ(RegistryStatus::noMoreItems, status);
  EXPECT_EQ(2, moreData);
  // The order of enumeration is the registry's (Wine keeps values sorted by name).
  std::sort(names.begin(), names.end());
  ASSERT_EQ(3u, names.size());
  EXPECT_EQ(u"First", names[0]);
  EXPECT_EQ(std::u16string(schema::kRuleNameBufferChars - 1, u'L'), names[1]);
  EXPECT_EQ(u"Last", names[2]);
}

// A name written through the native interface may hold a NUL: the enumeration reports its full
// length, which is how the settings load tells it from the name of its leading text.
TEST_F(ScratchKey, EnumerationReportsANameWithANulInsideAtItsFullLength) {
  // The length is given because the constructor would otherwise stop at the NUL: 4 characters, the
  // NUL and 6 more make 11.
  const std::u16string hidden(u"Edit\0Hidden", 11);
  // The native interface reports success as 0.
  ASSERT_EQ(0, vorlix::test::SetDwordUnderCountedName(key_.get(), hidden, 0x10000));
  const platform::RegistryKey key = platform::OpenCurrentUserKey(reinterpret_cast<const char16_t*>(kScratchKey));
  ASSERT_NE(nullptr, key);
  char16_t name[schema::kRuleNameBufferChars];
  std::uint8_t data[4] = {};
  std::uint32_t nameChars = schema::kRuleNameBufferChars;
  std::uint32_t type = 0;
  std::uint32_t size = sizeof data;
  const RegistryStatus status = platform::EnumValue(key, 0, name, nameChars, type, data, size);
  platform::CloseKey(key);
  ASSERT_EQ(RegistryStatus::success, status);
  // Comparing the full length matters: read as a NUL-terminated string, the name would pass for
  // "Edit".
  EXPECT_EQ(hidden, std::u16string(name, nameChars));
}

TEST_F(ScratchKey, QueryReportsTypeAndSizeAndExistenceIgnoresCase) {
  Set(L"Wide", REG_BINARY, {1, 2, 3, 4, 5, 6});
  Set(L"Word", REG_DWORD, {7, 0, 0, 0});
  const platform::RegistryKey key = platform::OpenCurrentUserKey(reinterpret_cast<const char16_t*>(kScratchKey));
  ASSERT_NE(nullptr, key);
  std::uint8_t data[4] = {};
  std::uint32_t type = 0;
  std::uint32_t size = sizeof data;
  // Six bytes do not fit into four. The call may change size, so it is set again before the next
  // query.
  EXPECT_EQ(RegistryStatus::moreData, platform::QueryValue(key, u"Wide", type, data, size));
  size = sizeof data;
  // Stored as "Word" and found as "word": registry names ignore case.
  EXPECT_EQ(RegistryStatus::success, platform::QueryValue(key, u"word", type, data, size));
  EXPECT_EQ(platform::kRegDword, type);
  EXPECT_EQ(7, data[0]);
  EXPECT_TRUE(platform::ValueExists(key, u"WIDE"));
  EXPECT_FALSE(platform::ValueExists(key, u"Missing"));
  EXPECT_EQ(nullptr, platform::OpenSubkey(key, u"Missing"));
  platform::CloseKey(key);
}

TEST(MouseRecord, WheelDeltaAndPointComeFromTheHookRecord) {
  MOUSEHOOKSTRUCTEX record{};
  // A negative x and a y above 65535 would both come out wrong if the coordinates were cut to 16
  // unsigned bits.
  record.pt = {-5, 70000};
  record.hwnd = reinterpret_cast<HWND>(static_cast<std::uintptr_t>(0x1234));
  // The high word 0xFF88 is 65416 unsigned; read as a signed 16-bit number it is 65416 - 65536 =
  // -120, one wheel notch towards the user.
  record.mouseData = 0xFF880000;  // -120 in the high word
  const platform::MouseRecord read = platform::ReadMouseRecord(reinterpret_cast<LParam>(&record));
  EXPECT_EQ(-5, read.pt.x);
  EXPECT_EQ(70000, read.pt.y);
  EXPECT_EQ(Portable(record.hwnd), read.window);
  EXPECT_EQ(-120, read.wheelDelta);
}

// A dialog-class window in front, with a multi-line edit whose text has a selection, and a button
// with the focus; the library is attached to this process as the DLL's entry point would.
class DialogFocus : public ::testing::Test {
 protected:
  // The order counts: the dialog comes to the front before the button takes the focus, and the
  // selection from 2 to 5 is set last, so no focus change during the setup can disturb it.
  DialogFocus() {
    AttachProcess(GetCurrentProcessId());
    dialog_ = CreateWindowExW(0, L"#32770", L"binding test", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200,
                              nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    SetForegroundWindow(dialog_);
    edit_ = CreateWindowExW(0, L"EDIT", L"hello world", WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_MULTILINE, 10, 10,
                            200, 60, dialog_, nullptr, nullptr, nullptr);
    button_ = CreateWindowExW(0, L"BUTTON", L"OK", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 10, 100, 80, 24, dialog_,
                              nullptr, nullptr, nullptr);
    SetFocus(button_);
    SendMessageW(edit_, EM_SETSEL, 2, 5);
  }
  ~DialogFocus() override {
    // Destroys the edit and the button too, as they are its children, while the library is still
    // attached.
    DestroyWindow(dialog_);
    DetachProcess();
  }

  // Reads the positions through pointers, which carry 32 bits each; the message's return value
  // packs them into 16 bits each.
  std::pair<DWORD, DWORD> Selection() const {
    DWORD start = 0;
    DWORD end = 0;
    SendMessageW(edit_, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    return {start, end};
  }

  HWND dialog_ = nullptr;
  HWND edit_ = nullptr;
  HWND button_ = nullptr;
};

// The baseline that makes the mask necessary: moving the focus by the dialog manager replaces the
// selection 2 to 5 with all 11 characters of "hello world".
TEST_F(DialogFocus, DialogManagerSelectsAllWithoutTheMask) {
  ASSERT_NE(nullptr, edit_);
  // TRUE says that the first parameter is the handle of the control to focus, not a direction.
  SendMessageW(dialog_, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(edit_), TRUE);
  EXPECT_EQ(edit_, GetFocus());
  EXPECT_EQ((std::pair<DWORD, DWORD>{0, 11}), Selection());
}

TEST_F(DialogFocus, FocusMovesIntoTheDialogAndTheSelectionStays) {
  ASSERT_NE(nullptr, edit_);
  // Compared again after the move, to show that no replaced window procedure is left on the edit.
  const LONG_PTR ownProcedure = GetWindowLongPtrW(edit_, GWLP_WNDPROC);
  MoveFocusTo(Portable(edit_));
  EXPECT_EQ(edit_, GetFocus());
  EXPECT_EQ((std::pair<DWORD, DWORD>{2, 5}), Selection());
  EXPECT_EQ(ownProcedure, GetWindowLongPtrW(edit_, GWLP_WNDPROC));
}

// Focusing the edit would activate the dialog: with another window in front, the focus stays.
TEST_F(DialogFocus, FocusStaysOutOfADialogThatIsNotInFront) {
  ASSERT_NE(nullptr, edit_);
  HWND front = CreateWindowExW(0, L"STATIC", L"in front", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 320, 0, 200, 100, nullptr,
                               nullptr, GetModuleHandleW(nullptr), nullptr);
  ASSERT_TRUE(SetForegroundWindow(front));
  ASSERT_EQ(front, GetForegroundWindow());
  // Read after the other window has come to the front, since that change may itself move the
  // focus.
  const HWND focusBefore = GetFocus();
  MoveFocusTo(Portable(edit_));
  EXPECT_EQ(focusBefore, GetFocus());
  EXPECT_EQ(front, GetForegroundWindow());
  // Keeping the focus out must also leave the edit's text selection as it was.
  EXPECT_EQ((std::pair<DWORD, DWORD>{2, 5}), Selection());
  DestroyWindow(front);
}

TEST(ThreadInput, CaptureAndFocusInOneQueryAnswerAsTheSingleCalls) {
  HWND window = CreateWindowExW(0, L"STATIC", L"input", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100, nullptr,
                                nullptr, GetModuleHandleW(nullptr), nullptr);
  ASSERT_NE(nullptr, window);
  SetForegroundWindow(window);
  SetFocus(window);
  // Runs first without and then with capture; the order matters, because the capture is not
  // released until after the loop.
  for (const bool captured : {false, true}) {
    if (captured) SetCapture(window);
    platform::ThreadInput input;
    ASSERT_TRUE(platform::ReadThreadInput(input));
    EXPECT_EQ(Portable(GetCapture()), input.capture);
    EXPECT_EQ(Portable(GetFocus()), input.focus);
    // Checks against the known window as well, so the test does not rest on two calls merely
    // agreeing with each other.
    EXPECT_EQ(captured ? Portable(window) : platform::kNoWindow, input.capture);
    EXPECT_EQ(Portable(window), input.focus);
  }
  ReleaseCapture();
  DestroyWindow(window);
}

// DLGC_HASSETSEL is how an edit tells the dialog manager that it accepts EM_SETSEL, which is what
// leads to the select-all. The mask has to clear that one bit and leave the rest of the answer
// alone.
TEST_F(DialogFocus, SelMaskHidesSetSelOnlyWhileInstalled) {
  ASSERT_NE(nullptr, edit_);
  const LRESULT own = SendMessageW(edit_, WM_GETDLGCODE, 0, 0);
  // Without this bit in the edit's own answer, the comparison below would pass even if the mask
  // did nothing.
  ASSERT_TRUE(own & DLGC_HASSETSEL);
  ASSERT_TRUE(InstallSelMask(Portable(edit_)));
  EXPECT_EQ(own & ~LRESULT{DLGC_HASSETSEL}, SendMessageW(edit_, WM_GETDLGCODE, 0, 0));
  RemoveSelMask(Portable(edit_));
  EXPECT_EQ(own, SendMessageW(edit_, WM_GETDLGCODE, 0, 0));
}

// Another part of the program subclasses the edit while the mask is on it.
WNDPROC foundByOtherSubclass = nullptr;

// Forwards everything to the procedure it found when it was installed. That address is kept in a
// global, since a window procedure is given no place for it.
LRESULT CALLBACK OtherSubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept {
  return CallWindowProcW(foundByOtherSubclass, window, message, wParam, lParam);
}

// With a second subclass on top, putting the edit's old procedure back would cut that subclass out
// of the chain. Removal therefore has to leave the chain alone and still stop hiding the bit.
TEST_F(DialogFocus, SubclassOverTheMaskStaysAndTheControlAnswersAsItselfAgain) {
  ASSERT_NE(nullptr, edit_);
  const LRESULT own = SendMessageW(edit_, WM_GETDLGCODE, 0, 0);
  ASSERT_TRUE(InstallSelMask(Portable(edit_)));
  // The procedure replaced here is the one in place while the mask is on, so later messages still
  // pass through it after the mask has been removed.
  foundByOtherSubclass = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(edit_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&OtherSubclassProc)));
  RemoveSelMask(Portable(edit_));
  EXPECT_EQ(reinterpret_cast<LONG_PTR>(&OtherSubclassProc), GetWindowLongPtrW(edit_, GWLP_WNDPROC));
  EXPECT_EQ(own, SendMessageW(edit_, WM_GETDLGCODE, 0, 0));
  // An ordinary message still travels the whole chain and reaches the edit itself.
  SendMessageW(edit_, EM_SETSEL, 1, 3);
  EXPECT_EQ((std::pair<DWORD, DWORD>{1, 3}), Selection());
}

}  // namespace
}  // namespace vorlix::hook
