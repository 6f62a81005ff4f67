// Tells the package test whether a wheel service runs, without creating the quit event (as
// GetQuitEventHandle would) and without stopping anything.
//   quit_event_probe            exit 0 when the quit event exists and is not signalled, else 1
//   quit_event_probe LIBRARY    also prints "pid N" from that hook library's GetProcessID and
//                            "image PATH", the program file of that process
#include <windows.h>

#include <cstdio>
#include <optional>
#include <string>

#include "hook_library.h"
#include "kernel_objects.h"
#include "unique_handle.h"

namespace {

using vorlix::hook::HookLibrary;
using vorlix::win::UniqueEvent;
using vorlix::win::UniqueProcess;

std::string Utf8(const std::wstring& text) {
  const int size = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
  if (size <= 1) return std::string();
  std::string result(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, result.data(), size, nullptr, nullptr);
  result.resize(static_cast<std::size_t>(size - 1));
  return result;
}

// Wine buffers a piped stdout fully: every line is flushed, so the driver sees all of it.
void Say(const std::string& line) {
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
}

std::wstring ImageOf(DWORD processId) {
  UniqueProcess process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId));
  if (!process) return std::wstring();
  wchar_t path[MAX_PATH];
  DWORD length = MAX_PATH;
  if (!QueryFullProcessImageNameW(process.get(), 0, path, &length)) return std::wstring();
  return std::wstring(path, length);
}

void ReportInstaller(const wchar_t* libraryPath) {
  const std::optional<HookLibrary> library = HookLibrary::Load(libraryPath);
  if (!library) {
    Say("library unavailable");
    return;
  }
  const DWORD processId = library->GetProcessID();
  Say("pid " + std::to_string(processId));
  if (processId != 0) Say("image " + Utf8(ImageOf(processId)));
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  const UniqueEvent quit(OpenEventW(SYNCHRONIZE, FALSE, vorlix::hook::exports::kQuitEventName));
  const bool running = quit && WaitForSingleObject(quit.get(), 0) == WAIT_TIMEOUT;
  if (argc == 2) ReportInstaller(argv[1]);
  Say(running ? "running" : "not running");
  return running ? 0 : 1;
}
