#include "html_help.h"

#include "library_search.h"
#include "system_function.h"
#include "unique_handle.h"

namespace {

using HtmlHelpFunction = HWND(WINAPI*)(HWND, LPCWSTR, UINT, DWORD_PTR);

// The runtime is the system's own, from System32: a file of its name beside the program or in the
// current directory is never run. It stays loaded for the life of the process. Its help windows run on its code, so
// they are closed before it is unloaded at exit.
class HelpRuntime {
 public:
  HelpRuntime()
      : m_module(::LoadLibraryW(vorlix::win::SystemLibraryPath(L"hhctrl.ocx").c_str())),
        m_entry(vorlix::win::ExportedFunction<HtmlHelpFunction>(m_module.get(), "HtmlHelpW")) {}
  HelpRuntime(const HelpRuntime&) = delete;
  HelpRuntime& operator=(const HelpRuntime&) = delete;
  ~HelpRuntime() {
    if (m_entry != nullptr) m_entry(nullptr, nullptr, HH_CLOSE_ALL, 0);
  }
  HtmlHelpFunction Entry() const { return m_entry; }

 private:
  vorlix::win::UniqueModule m_module;
  HtmlHelpFunction m_entry;
};

// Looked up once; a missing runtime is not searched for again.
HtmlHelpFunction HtmlHelpEntry() {
  static const HelpRuntime runtime;
  return runtime.Entry();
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
