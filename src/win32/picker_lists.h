// The lists of the Win32 pickers over standard list and combo boxes: the drive list, the
// folder list (a double-click opens a folder) and the file list.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "win32/folder_entries.h"

namespace quillmate {

class DriveComboBox {
 public:
  void Attach(HWND box);
  // Re-reads the drives.
  void Refresh();
  // The chosen drive's root ("C:\"), or empty.
  std::wstring Drive() const;
  // Selects the drive holding `path`; false (and nothing changes) when there is none.
  bool SetDriveOf(const std::wstring& path);

 private:
  HWND box_ = nullptr;
  std::vector<std::wstring> roots_;
};

class FolderListBox {
 public:
  void Attach(HWND list) { list_ = list; }
  // The folder last opened; empty until one is opened.
  const std::wstring& Path() const { return path_; }
  // Opens `folder`; false (and nothing changes) when it is not an existing folder.
  bool SetPath(const std::wstring& folder);
  // Opens the highlighted entry; false when none is highlighted or it cannot be opened.
  bool OpenHighlighted();

 private:
  HWND list_ = nullptr;
  std::wstring path_;
  std::vector<FolderEntry> entries_;
};

class FileListBox {
 public:
  void Attach(HWND list) { list_ = list; }
  void SetPattern(const std::wstring& pattern) { pattern_ = pattern; }
  // Shows the matching files of `folder`.
  void SetFolder(const std::wstring& folder);
  // The highlighted file's name, or empty.
  std::wstring SelectedName() const;

 private:
  HWND list_ = nullptr;
  std::wstring pattern_;
  std::vector<std::wstring> names_;
};

}  // namespace quillmate
