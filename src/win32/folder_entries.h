// What the pickers' lists show, read from the disk: the drives, the folder list (the current
// folder with its parents above it and its sub-folders below, each with its depth) and the
// files of a folder that match a pattern. Hidden and system entries are left out, as the
// program treats such files as absent.
#pragma once

#include <string>
#include <vector>

namespace quillmate {

struct FolderEntry {
  std::wstring path;  // the folder itself, without a separator at the end (a root keeps it)
  std::wstring name;  // as listed: the folder's name, or the root as "C:\"
  int depth = 0;
};

// Every drive in use, as "C:\".
std::vector<std::wstring> DriveRoots();
// The root ("C:\") of the drive holding `path`; empty when it names none.
std::wstring DriveOf(const std::wstring& path);
// What the folder list opens when a drive is chosen: that drive's current folder ("C:",
// which the system makes full), or nothing for no drive.
std::wstring DriveCurrentFolder(const std::wstring& root);
// `folder` made full and plain; empty when it is not an existing folder.
std::wstring ExistingFolder(const std::wstring& folder);
// The chain from the root down to `folder` (full and plain), then its sub-folders sorted by
// name, letter case ignored.
std::vector<FolderEntry> FolderEntries(const std::wstring& folder);
// The ordinary files of `folder` whose names match one of the patterns separated by ';'
// (such as "*.pdb"), letter case ignored, sorted by name.
std::vector<std::wstring> MatchingFiles(const std::wstring& folder, const std::wstring& patterns);

}  // namespace quillmate
