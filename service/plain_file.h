// The files that "/release" deletes or moves: only regular files of a folder, reached without a
// link. A name of ours may be a folder of the user's (with their files inside), a link or a
// junction, or lie in a subfolder that is itself a link into another installation; acting on the
// name would then delete or move what is not ours. So the entry is opened without following a
// reparse point at its end, its final path (every link on the way resolved) must be the path it
// is meant to have, and whatever is done, is done through that handle.
#pragma once

#include <windows.h>

#include <string>

#include "unique_handle.h"

namespace vorlix::service {

enum class EntryState {
  kAbsent,      // no such name
  kPlainFile,   // a regular file, where its name says it is
  kNotOurs,     // a folder, a link, a reparse point, or reached through one: left alone
  kUnopenable,  // it exists but could not be opened (access denied, in use without sharing)
};

struct PlainFile {
  EntryState state = EntryState::kAbsent;
  win::UniqueFile handle;  // kPlainFile only, opened for deletion and renaming
};

// The final path of an existing folder (links on the way followed), without the "\\?\" the
// system puts in front; empty when it cannot be opened or named.
std::wstring FinalFolderPath(const std::wstring& folder);

// `relativeName` in `folder`, whose final path is `folderFinalPath`.
PlainFile OpenPlainFile(const std::wstring& folder, const std::wstring& folderFinalPath,
                        const std::wstring& relativeName);

// Whether `folder\name` is a folder itself, neither a link nor reached through one.
bool IsPlainFolder(const std::wstring& folder, const std::wstring& folderFinalPath, const std::wstring& name);

// Through the handle of OpenPlainFile. Deleting fails for a library that a program holds, which
// can only be renamed, and only within its volume.
bool DeleteThrough(HANDLE file);
bool MoveThrough(HANDLE file, const std::wstring& target);

}  // namespace vorlix::service
