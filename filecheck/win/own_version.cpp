#include "own_version.h"

#include "fixed_file_version.h"

namespace pkrverchk {
namespace {

// The version block straight from the module's resources: the version library would have to be
// loaded for it, and a program loads nothing it can do without.
std::optional<FixedFileVersion> ModuleFileVersion(HMODULE module) {
  const HRSRC resource = ::FindResourceW(module, MAKEINTRESOURCEW(VS_VERSION_INFO), RT_VERSION);
  if (!resource) return std::nullopt;
  const HGLOBAL loaded = ::LoadResource(module, resource);
  const void* block = loaded ? ::LockResource(loaded) : nullptr;
  if (!block) return std::nullopt;
  return ReadFixedFileVersion(static_cast<const unsigned char*>(block), ::SizeofResource(module, resource));
}

}  // namespace

std::wstring OwnVersionText(HMODULE module) {
  const std::optional<FixedFileVersion> version = ModuleFileVersion(module);
  if (!version) return {};
  // The third part of the version block is unused; the revision is the fourth.
  return std::to_wstring(version->major) + L"." + std::to_wstring(version->minor) + L"." +
         std::to_wstring(version->revision);
}

}  // namespace pkrverchk
