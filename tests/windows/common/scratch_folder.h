// Folders of a test's own: made fresh, and removed with everything in them when their owner goes.
// They lie under the test run's scratch folder, which scripts/wine-run names in VORLIX_TEST_SCRATCH
// and removes once the program has ended, so that a file that a process of the run still held
// (Wine never unloads a hook library from a process) goes too; without it, under the temporary
// folder.
#pragma once

#include <string>

namespace vorlix::test {

class ScratchFolder {
 public:
  // name: a readable tag; the folder's name also carries this process's id and a count, so neither
  // programs that run side by side nor two folders of one program ever share one.
  explicit ScratchFolder(const std::wstring& name);
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  // The folder's full path, without a trailing backslash.
  const std::wstring& path() const { return path_; }
  // The full path of `relative` inside the folder.
  std::wstring operator/(const std::wstring& relative) const { return path_ + L"\\" + relative; }
  // Makes a folder inside (and the folders on the way); false when it cannot.
  bool MakeFolder(const std::wstring& relative) const;
  // Copies a file into the folder under `relative`; false when it cannot.
  bool CopyIn(const std::wstring& source, const std::wstring& relative) const;

 private:
  std::wstring path_;
};

// Deletes a folder and everything in it, links not followed; what a process still holds stays.
void RemoveTree(const std::wstring& folder);

}  // namespace vorlix::test
