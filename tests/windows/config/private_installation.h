// An installation folder of one test's own: copies of the wheel service and its hook library from
// beside the test program, and whatever else the test asks for (the companion's stand-ins in x86\,
// a peer that installs the hook), with every controller of the program pointed at it. At the end a
// service still running from it is stopped and waited for, the controllers are pointed back at the
// program's own folder, and the folder goes. So a test's service is known by this folder alone,
// whatever other tests left beside the test program or running in the prefix.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "scratch_folder.h"
#include "kernel_objects.h"
#include "unique_handle.h"

class PrivateInstallation {
 public:
  struct File {
    std::wstring besideProgram;  // the built file, beside the test program
    std::wstring inFolder;       // its place in the installation, relative
  };
  // The service and the library, each under its own name.
  static std::vector<File> ServiceAndLibrary();
  // The companion's stand-ins (the same sources built in the 32-bit half's role) in x86\.
  static std::vector<File> CompanionStandIns();

  explicit PrivateInstallation(const std::wstring& name, const std::vector<File>& files = ServiceAndLibrary());
  ~PrivateInstallation();
  PrivateInstallation(const PrivateInstallation&) = delete;
  PrivateInstallation& operator=(const PrivateInstallation&) = delete;

  bool complete() const { return complete_; }
  const std::wstring& folder() const { return scratch_.path(); }
  std::wstring operator/(const std::wstring& relative) const { return scratch_ / relative; }

  // The process id that this folder's service recorded; 0 while none has its hook in.
  DWORD Service() const;
  // Waits, handling this thread's messages, until this folder's service has its hook in, and holds
  // on to its process; its id, or 0 when none came up.
  DWORD WaitForService();
  // Waits, handling this thread's messages, until the service last seen by WaitForService has ended
  // and none of this folder is recorded; false when one still runs.
  bool WaitUntilNoServiceRuns() const;

 private:
  void EndItsService();

  vorlix::test::ScratchFolder scratch_;
  bool complete_ = true;
  // The services WaitForService saw, so that their ends are waited for by their own handles.
  std::vector<vorlix::win::UniqueProcess> seen_;
};

// Handles this thread's messages for `ms` milliseconds.
void PumpMessagesFor(DWORD ms);
