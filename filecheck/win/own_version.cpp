#include "own_version.h"

#include <vector>

#include "module_file_name.h"

namespace pkrverchk {

std::wstring OwnVersionText(HMODULE module) {
  const std::wstring path = vorlix::win::ModuleFileName(module);
  if (path.empty()) return {};
  DWORD ignored = 0;
  const DWORD size = ::GetFileVersionInfoSizeW(path.c_str(), &ignored);
  if (size == 0) return {};
  std::vector<unsigned char> block(size);
  if (!::GetFileVersionInfoW(path.c_str(), 0, size, block.data())) return {};
  VS_FIXEDFILEINFO* info = nullptr;
  UINT infoSize = 0;
  if (!::VerQueryValueW(block.data(), L"\\", reinterpret_cast<void**>(&info), &infoSize) || !info ||
      infoSize < sizeof *info) {
    return {};
  }
  // The third part of the version block is unused; the revision is the fourth.
  return std::to_wstring(HIWORD(info->dwFileVersionMS)) + L"." + std::to_wstring(LOWORD(info->dwFileVersionMS)) +
         L"." + std::to_wstring(LOWORD(info->dwFileVersionLS));
}

}  // namespace pkrverchk
