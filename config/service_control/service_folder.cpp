#include "service_folder.h"

#include <utility>

#include "hook_library.h"

namespace {

std::wstring& FolderOverride() {
  static std::wstring folder;
  return folder;
}

}  // namespace

std::wstring ServiceFolderFile(const std::wstring& relative) {
  const std::wstring& folder = FolderOverride();
  if (folder.empty()) return vorlix::hook::PathBesideProgram(relative.c_str());
  return folder + L"\\" + relative;
}

void SetServiceFolderOverride(std::wstring folder) { FolderOverride() = std::move(folder); }
