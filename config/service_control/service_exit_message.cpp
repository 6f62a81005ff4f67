#include "service_exit_message.h"

#include "exit_codes.h"
#include "resource.h"
#include "string_resource.h"

namespace {

namespace service = vorlix::service;

struct ExitMeaning {
  DWORD exitCode;
  UINT messageId;
};
// The statuses a service can end with at its start; any other is reported by its number.
constexpr ExitMeaning kMeanings[] = {
    {service::kExitLibraryUnavailable, IDS_ERR_SERVICE_NO_LIBRARY},
    {service::kExitNoQuitEvent, IDS_ERR_SERVICE_NO_QUIT_EVENT},
    {service::kExitAlreadyRunning, IDS_ERR_SERVICE_ALREADY_RUNNING},
    {service::kExitInstallFailed, IDS_ERR_SERVICE_INSTALL_FAILED},
    {service::kExitNameTaken, IDS_ERR_SERVICE_NAME_TAKEN},
};

}  // namespace

std::wstring ServiceExitMessage(DWORD exitCode) {
  if (exitCode == service::kExitOk) return {};
  for (const ExitMeaning& meaning : kMeanings) {
    if (meaning.exitCode == exitCode) return LoadResourceString(meaning.messageId);
  }
  return FormatResourceString(IDS_ERR_SERVICE_ENDED, {std::to_wstring(exitCode)});
}
