#include "shell_open.h"

namespace {

ShellExecuteCall& Override() {
  static ShellExecuteCall call;
  return call;
}

}  // namespace

BOOL ShellOpen(SHELLEXECUTEINFOW& request) {
  if (Override()) return Override()(request);
  return ::ShellExecuteExW(&request);
}

void SetShellExecuteForTesting(ShellExecuteCall call) { Override() = std::move(call); }
