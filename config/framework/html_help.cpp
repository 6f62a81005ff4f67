#include "html_help.h"

#include "unique_handle.h"

namespace {

using HtmlHelpFunction = HWND(WINAPI*)(HWND, LPCWSTR, UINT, DWORD_PTR);

// Looked up once; a missing runtime is not searched for again.
HtmlHelpFunction HtmlHelpEntry() {
  static vorlix::win::UniqueModule runtime{::LoadLibraryW(L"hhctrl.ocx")};
  static const HtmlHelpFunction entry =
      runtime ? reinterpret_cast<HtmlHelpFunction>(
                    reinterpret_cast<void*>(::GetProcAddress(runtime.get(), "HtmlHelpW")))
              : nullptr;
  return entry;
}

HtmlHelpCall& Override() {
  static HtmlHelpCall call;
  return call;
}

}  // namespace

HWND CallHtmlHelp(HWND caller, LPCWSTR file, UINT command, DWORD_PTR data) {
  if (Override()) return Override()(caller, file, command, data);
  const HtmlHelpFunction entry = HtmlHelpEntry();
  return entry != nullptr ? entry(caller, file, command, data) : nullptr;
}

void SetHtmlHelpForTesting(HtmlHelpCall call) { Override() = std::move(call); }
