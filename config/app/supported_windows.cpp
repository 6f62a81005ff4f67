#include "supported_windows.h"

namespace {

constexpr DWORD kFirstSupportedMajorVersion = 5;  // Windows 2000

VersionQuery& Query() {
  static VersionQuery query;
  return query;
}

}  // namespace

bool IsSupportedWindows() {
  OSVERSIONINFOW version{};
  version.dwOSVersionInfoSize = sizeof(OSVERSIONINFOW);  // 276 bytes: the basic record
  const BOOL ok = Query() ? Query()(&version) : ::GetVersionExW(&version);
  return ok && IsSupportedVersion(version);
}

bool IsSupportedVersion(const OSVERSIONINFOW& version) {
  return version.dwPlatformId == VER_PLATFORM_WIN32_NT && version.dwMajorVersion >= kFirstSupportedMajorVersion;
}

void SetVersionQueryForTesting(VersionQuery query) { Query() = std::move(query); }
