// Works the window of another running program from outside, as a user does it: reads what its
// controls show, types into them, presses buttons, closes it. The window is the visible top-level
// window whose title is TITLE; a control is found by its id anywhere inside it (a property sheet's
// page is a child window of the sheet). Every wait is bounded.
//   gui_driver find TEXT              waits for any visible top-level window that shows TEXT in its
//                                     title or in one of its controls; prints that window's title
//   gui_driver TITLE text ID EXPECTED waits until control ID shows exactly EXPECTED
//   gui_driver TITLE set ID TEXT      puts TEXT into control ID
//   gui_driver TITLE enter ID         Enter in control ID (its carriage-return character)
//   gui_driver TITLE press ID         a click on button ID (or OK, Cancel: 1, 2, of a dialog)
//   gui_driver TITLE close            closes the window and waits until it is gone
// Exit 0 when done, 1 when the window or the text did not show in time, 2 for bad arguments.
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>

namespace {

constexpr DWORD kWaitMs = 60000;  // a 32-bit program under emulation takes seconds to show
constexpr DWORD kPollMs = 100;
constexpr UINT kMessageTimeoutMs = 5000;

void Say(const std::wstring& line) {
  std::wprintf(L"gui_driver: %ls\n", line.c_str());
  std::fflush(stdout);
}

// The text of a window of another process: WM_GETTEXT, which the system copies across processes.
std::wstring TextOf(HWND window) {
  DWORD_PTR length = 0;
  if (!SendMessageTimeoutW(window, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, kMessageTimeoutMs, &length)) return {};
  std::wstring text(length + 1, L'\0');
  DWORD_PTR copied = 0;
  if (!SendMessageTimeoutW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()), SMTO_ABORTIFHUNG,
                           kMessageTimeoutMs, &copied)) {
    return {};
  }
  text.resize(copied);
  return text;
}

struct Search {
  const std::wstring& text;
  HWND found = nullptr;
};

BOOL CALLBACK FindTextInChild(HWND child, LPARAM search) {
  auto& s = *reinterpret_cast<Search*>(search);
  if (TextOf(child).find(s.text) == std::wstring::npos) return TRUE;
  s.found = child;
  return FALSE;
}

BOOL CALLBACK FindTextInTopLevel(HWND window, LPARAM search) {
  auto& s = *reinterpret_cast<Search*>(search);
  if (!IsWindowVisible(window)) return TRUE;
  if (TextOf(window).find(s.text) != std::wstring::npos) {
    s.found = window;
    return FALSE;
  }
  Search inside{s.text};
  EnumChildWindows(window, FindTextInChild, reinterpret_cast<LPARAM>(&inside));
  if (inside.found == nullptr) return TRUE;
  s.found = window;
  return FALSE;
}

BOOL CALLBACK FindTitle(HWND window, LPARAM search) {
  auto& s = *reinterpret_cast<Search*>(search);
  if (!IsWindowVisible(window) || TextOf(window) != s.text) return TRUE;
  s.found = window;
  return FALSE;
}

struct ControlSearch {
  int id;
  HWND found = nullptr;
};

BOOL CALLBACK FindControl(HWND child, LPARAM search) {
  auto& s = *reinterpret_cast<ControlSearch*>(search);
  if (GetDlgCtrlID(child) != s.id) return TRUE;
  s.found = child;
  return FALSE;
}

// Polls `found` until it gives a window or the wait ends.
template <typename Finder>
HWND WaitFor(Finder found) {
  const DWORD start = GetTickCount();
  for (;;) {
    if (const HWND window = found()) return window;
    if (GetTickCount() - start >= kWaitMs) return nullptr;
    Sleep(kPollMs);
  }
}

HWND TopLevel(const std::wstring& title) {
  return WaitFor([&] {
    Search search{title};
    EnumWindows(FindTitle, reinterpret_cast<LPARAM>(&search));
    return search.found;
  });
}

HWND Control(HWND window, int id) {
  return WaitFor([&] {
    ControlSearch search{id};
    EnumChildWindows(window, FindControl, reinterpret_cast<LPARAM>(&search));
    return search.found;
  });
}

int Find(const std::wstring& text) {
  const HWND window = WaitFor([&] {
    Search search{text};
    EnumWindows(FindTextInTopLevel, reinterpret_cast<LPARAM>(&search));
    return search.found;
  });
  if (window == nullptr) {
    Say(L"no window shows '" + text + L"'");
    return 1;
  }
  std::wprintf(L"%ls\n", TextOf(window).c_str());
  std::fflush(stdout);
  return 0;
}

int ExpectText(HWND control, const std::wstring& expected) {
  std::wstring shown;
  const bool seen = WaitFor([&]() -> HWND {
                      shown = TextOf(control);
                      return shown == expected ? control : nullptr;
                    }) != nullptr;
  if (seen) return 0;
  Say(L"the control shows '" + shown + L"', not '" + expected + L"'");
  return 1;
}

int Press(HWND window, int id) {
  if (id == IDOK || id == IDCANCEL) {  // a dialog's default buttons, as Enter and Escape give them
    PostMessageW(window, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
    return 0;
  }
  const HWND button = Control(window, id);
  if (button == nullptr) return 1;
  // As a click tells the button's parent: the page of a sheet, the window itself.
  PostMessageW(GetParent(button), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(button));
  return 0;
}

int Close(HWND window) {
  PostMessageW(window, WM_CLOSE, 0, 0);
  if (WaitFor([&] { return IsWindow(window) ? nullptr : window; }) != nullptr) return 0;
  Say(L"the window is still open");
  return 1;
}

int Usage() {
  Say(L"usage: gui_driver find TEXT | TITLE text|set ID TEXT | TITLE enter|press ID | TITLE close");
  return 2;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc == 3 && std::wcscmp(argv[1], L"find") == 0) return Find(argv[2]);
  if (argc < 3) return Usage();
  const std::wstring title = argv[1];
  const std::wstring command = argv[2];
  const HWND window = TopLevel(title);
  if (window == nullptr) {
    Say(L"no window titled '" + title + L"'");
    return 1;
  }
  if (command == L"close" && argc == 3) return Close(window);
  if (argc < 4) return Usage();
  const int id = _wtoi(argv[3]);
  if (command == L"press" && argc == 4) return Press(window, id);
  const HWND control = Control(window, id);
  if (control == nullptr) {
    Say(L"'" + title + L"' has no control " + std::to_wstring(id));
    return 1;
  }
  if (command == L"enter" && argc == 4) return PostMessageW(control, WM_CHAR, L'\r', 0) ? 0 : 1;
  if (argc != 5) return Usage();
  if (command == L"text") return ExpectText(control, argv[4]);
  if (command == L"set") {
    return SendMessageTimeoutW(control, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(argv[4]), SMTO_ABORTIFHUNG,
                               kMessageTimeoutMs, nullptr)
               ? 0
               : 1;
  }
  return Usage();
}
