// The folder picker: the folder list, its path, the drive list and "New Folder...". The
// caller sets Path and DialogTitle, calls Show, and reads OK and Path.
#pragma once

#include <windows.h>

#include <string>

#include "util/platform/user_interface.h"
#include "win32/picker_lists.h"

namespace quillmate {

class frmBrowseFolder {
 public:
  // The new-folder prompt and its failure box go to `ui`.
  explicit frmBrowseFolder(UserInterface& ui) : ui_(ui) {}

  std::string Path;
  std::string DialogTitle;
  bool OK = false;

  // Modal, owned by `owner`.
  void Show(HWND owner);
  INT_PTR Handle(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);

 private:
  void Load(HWND dialog);
  void ShowPath(HWND dialog);
  void ChooseDrive(HWND dialog);
  void CreateFolder(HWND dialog);

  UserInterface& ui_;
  FolderListBox dirFolders_;
  DriveComboBox dlbDrives_;
};

}  // namespace quillmate
