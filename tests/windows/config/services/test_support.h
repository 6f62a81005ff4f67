// Small helpers shared by the service and guard tests: child processes with captured output,
// and a window that records what reaches it.
#pragma once

#include <windows.h>

#include <set>
#include <string>
#include <vector>

#include "kernel_objects.h"
#include "service_controller.h"
#include "unique_handle.h"

namespace cfgsvc_test {

// The folder that holds the running test program, with a trailing backslash.
std::wstring ProgramFolder();

// Whether the linked-in string table has the configuration program's texts.
bool HasStringTable();

// What Start reported, as the user reads it in the message box; empty when it reported nothing.
std::wstring StartFailure(CServiceController& controller);

// A child program whose standard output is read line by line.
class ChildProcess {
 public:
  ChildProcess(const std::wstring& commandLine, const std::wstring& currentFolder = std::wstring());
  // One still running is ended and waited for: a failed test leaves no helper behind.
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;
  // Next line without its line end; empty once the child closed its output.
  std::string ReadLine();
  // Reads every remaining line.
  std::vector<std::string> ReadAll();
  // Waits for the end while handling this thread's messages; the exit code, or STILL_ACTIVE.
  DWORD WaitPumping(DWORD timeoutMs);
  DWORD Id() const { return m_id; }

 private:
  vorlix::win::UniqueProcess m_process;
  vorlix::win::UniqueKernelHandle m_output;
  DWORD m_id = 0;
};

// Handles this thread's messages for the given time.
void PumpFor(DWORD milliseconds);

// A top-level (or, with HWND_MESSAGE as owner, message-only) window that records the codes of the messages its procedure receives.
class RecordingWindow {
 public:
  explicit RecordingWindow(DWORD style = WS_OVERLAPPEDWINDOW | WS_VISIBLE, HWND owner = nullptr);
  RecordingWindow(const RecordingWindow&) = delete;
  RecordingWindow& operator=(const RecordingWindow&) = delete;
  ~RecordingWindow();
  HWND Handle() const { return m_hWnd; }
  bool Received(UINT message) const { return m_received.count(message) != 0; }
  void Clear() { m_received.clear(); }

 private:
  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept;
  HWND m_hWnd = nullptr;
  std::multiset<UINT> m_received;
};

std::string Narrow(const std::wstring& text);

}  // namespace cfgsvc_test
